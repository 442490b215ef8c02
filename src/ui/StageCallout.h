#pragma once

#include <QWidget>

class QLabel;
class SymbolView;

// A one-paragraph inline notice: the kind's icon in the kind's colour at the top, the text in
// the caption style beside it, wrapping onto further lines instead of being cut off, on a
// rounded panel outlined in the kind's colour. It takes the full width it is offered.
class StageCallout : public QWidget {
    Q_OBJECT

public:
    enum class Kind { info, ok, warn, danger };

    StageCallout(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString text() const;
    // The kind's colour.
    static QColor colorOf(Kind kind);

    QLabel* textLabel() const { return label_; }
    SymbolView* icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Kind kind_;
    SymbolView* icon_;
    QLabel* label_;
};
