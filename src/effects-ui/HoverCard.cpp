/*
 * Paints the card's look and eases it from one state to the next. Hovering and subclass changes
 * both go through changeLook, which starts or skips the transition; each step stores the blended
 * look, tells the subclass and repaints.
 */
#include "effects-ui/HoverCard.h"

#include "ui/StageStyle.h"

#include <QPainter>

HoverCard::HoverCard(QWidget* parent) : QWidget(parent) {
    const StageStyle::Animation quick = StageStyle::quick();
    transition_.setDuration(quick.durationMs);
    transition_.setEasingCurve(quick.curve);
    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    connect(&transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& progress) {
        // The target is read anew at each step, so the end of a transition matches the state at
        // that time.
        shown_ = CardLook::blend(from_, look(), progress.toDouble());
        lookShown();
        update();
    });
}

CardLook HoverCard::shownLook() const {
    return shown_.value_or(look());
}

void HoverCard::changeLook(bool isAnimated, const std::function<void()>& change) {
    const CardLook current = shownLook();
    change();
    transition_.stop();
    if (isAnimated && isVisible()) {
        // A change in mid-transition starts from the blended look on screen, so the card does not
        // jump.
        from_ = current;
        transition_.start();
        return;
    }
    shown_ = look();
    lookShown();
    update();
}

void HoverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    shownLook().paint(painter, rect());
}

void HoverCard::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void HoverCard::leaveEvent(QEvent*) {
    setHovered(false);
}

void HoverCard::setHovered(bool isHovered) {
    changeLook(true, [this, isHovered] { isHovered_ = isHovered; });
    hoverChanged();
}
