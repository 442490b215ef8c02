/*
 * Fades a widget by animating the "opacity" property of an effect installed on it. Both setters
 * stop a running animation before they store the new target, and animateTo starts from the opacity
 * drawn at that moment, so an interrupted fade goes on without a jump.
 */
#include "ui/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

WidgetOpacity::WidgetOpacity(QWidget& widget, double opacity)
    : QObject(&widget), widget_(widget), effect_(new QGraphicsOpacityEffect(&widget)),
      target_(opacity) {
    effect_->setOpacity(opacity);
    // The widget owns its effect and deletes it when another is installed, so effect_ is valid
    // only while it stays the installed one.
    widget.setGraphicsEffect(effect_);
    animation_.setTargetObject(effect_);
    animation_.setPropertyName("opacity");
}

double WidgetOpacity::opacity() const {
    return effect_->opacity();
}

void WidgetOpacity::setOpacity(double opacity) {
    animation_.stop();
    target_ = opacity;
    effect_->setOpacity(opacity);
}

void WidgetOpacity::animateTo(double opacity, const StageStyle::Animation& animation) {
    if (!widget_.isVisible()) {
        setOpacity(opacity);
        return;
    }
    animation_.stop();
    target_ = opacity;
    animation_.setDuration(animation.durationMs);
    animation_.setEasingCurve(animation.curve);
    animation_.setStartValue(effect_->opacity());
    animation_.setEndValue(opacity);
    animation_.start();
}
