#include "effects-ui/HoverCard.h"

#include <QPainter>

void HoverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look().paint(painter, rect());
}

void HoverCard::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void HoverCard::leaveEvent(QEvent*) {
    setHovered(false);
}

void HoverCard::setHovered(bool isHovered) {
    isHovered_ = isHovered;
    hoverChanged();
    update();
}
