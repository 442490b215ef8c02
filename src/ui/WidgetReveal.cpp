/*
 * Moves a widget between hidden (0) and shown (1), with fraction_ as the current place. setShown
 * starts transition_, whose values pass through draw(); settle() then runs at the end, or at once
 * when there is nothing to animate.
 */
#include "ui/WidgetReveal.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <cmath>

WidgetReveal::WidgetReveal(QWidget& widget, Motion motion, bool isShown)
    : QObject(&widget), widget_(widget), motion_(motion), isShown_(isShown),
      fraction_(isShown ? 1.0 : 0.0) {
    widget_.setVisible(isShown);
    connect(&transition_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& fraction) { draw(fraction.toDouble()); });
    connect(&transition_, &QAbstractAnimation::finished, this, &WidgetReveal::settle);
}

void WidgetReveal::setShown(bool isShown, const StageStyle::Animation& animation) {
    // Stopping midway doesn't emit finished, so settle() can't run for the change being replaced.
    transition_.stop();
    isShown_ = isShown;
    const double target = isShown ? 1.0 : 0.0;
    const QWidget* parent = widget_.parentWidget();
    // Asking for a state already reached also settles, so a repeated hide emits hidden() again.
    if (!parent || !parent->isVisible() || fraction_ == target) {
        fraction_ = target;
        settle();
        return;
    }
    if (isShown) {
        // Sets the starting opacity and height before show(), or the widget could flash at full
        // size.
        draw(fraction_);
        widget_.show();
    }
    // A change that takes over midway runs only the rest of the way.
    transition_.setDuration(int(std::lround(animation.durationMs * std::abs(target - fraction_))));
    transition_.setEasingCurve(animation.curve);
    transition_.setStartValue(fraction_);
    transition_.setEndValue(target);
    transition_.start();
}

void WidgetReveal::draw(double fraction) {
    fraction_ = fraction;
    if (!effect_) {
        effect_ = new QGraphicsOpacityEffect(&widget_);
        widget_.setGraphicsEffect(effect_);
    }
    effect_->setOpacity(fraction);
    // Rounds up, so a height hint of 41 at half way gives 21.
    if (motion_ == Motion::fadeAndGrow)
        widget_.setMaximumHeight(int(std::ceil(fraction * widget_.sizeHint().height())));
}

// At rest the widget is drawn as it is, without the fade's effect or a height limit.
void WidgetReveal::settle() {
    // This deletes the effect; the QPointer then clears itself and the next draw() makes a new
    // one.
    widget_.setGraphicsEffect(nullptr);
    if (motion_ == Motion::fadeAndGrow)
        widget_.setMaximumHeight(QWIDGETSIZE_MAX);
    widget_.setVisible(isShown_);
    if (!isShown_)
        Q_EMIT hidden();
}
