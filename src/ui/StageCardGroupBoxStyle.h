#pragma once

#include <QProxyStyle>

// The application's widget style with one change: every group box is a stage card, a surface
// with rounded corners of 14 and 12 pixels of padding around a column of the title (in the
// headline style) and the contents, 10 pixels apart.
class StageCardGroupBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 14;
    static constexpr int padding = 12;
    static constexpr int spacing = 10;
    static constexpr int labelBottomPadding = 2;

    explicit StageCardGroupBoxStyle(QStyle* base = nullptr);

    // Where the card is drawn in a group box's rectangle: inside the room its shadow takes.
    static QRect cardRect(const QRect& widgetRect);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};
