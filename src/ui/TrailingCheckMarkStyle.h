#pragma once

#include <QProxyStyle>

// The look of menus whose entries carry icons of their own and may be checked: a checked entry
// keeps its icon as it is and shows the "checkmark" symbol at its trailing end (the desktop's
// style would frame the icon instead). Set on such a menu; it keeps the menu's other looks.
class TrailingCheckMarkStyle : public QProxyStyle {
    Q_OBJECT

public:
    TrailingCheckMarkStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
