#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class SymbolView;

// A short status text after its symbol, in the caption style and one colour ("Client(s)
// connected", "Listening on port 9000"); the symbol keeps the theme's own colours.
class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    explicit SymbolLabel(QWidget* parent = nullptr);

    void show(const QString& symbolName, const QString& text, const QColor& color);

    QString symbolName() const;
    QString text() const;
    QColor color() const { return color_; }

private:
    SymbolView* icon_;
    QLabel* text_;
    QColor color_;
};
