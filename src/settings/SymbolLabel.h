#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A short status text after its symbol, in the caption style and one colour ("Client(s)
// connected", "Listening on port 9000").
class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    explicit SymbolLabel(QWidget* parent = nullptr);

    void show(const QString& symbolName, const QString& text, const QColor& color);

    QString symbolName() const { return symbolName_; }
    QString text() const;
    QColor color() const { return color_; }

private:
    QLabel* icon_;
    QLabel* text_;
    QString symbolName_;
    QColor color_;
};
