/*
 * Draws a coloured dot which, while live, also has a glow and a ring that grows and fades in an
 * endless loop. setState() and the show and hide events decide whether the animation runs; each of
 * its steps stores phase_ and asks for a repaint, and paintEvent() derives the ring from it.
 */
#include "panels/StatusDot.h"

#include "ui/StageStyle.h"

#include <QPainter>

#include <cmath>

StatusDot::StatusDot(QWidget* parent) : QWidget(parent) {
    // Room for the ring at its largest, rounded up so that a fractional size does not clip it.
    const int side = int(std::ceil(ringDiameter * ringGrowth));
    setFixedSize(side, side);
    pulse_.setStartValue(0.0);
    pulse_.setEndValue(1.0);
    pulse_.setDuration(pulseDurationMs);
    pulse_.setEasingCurve(QEasingCurve::OutCubic);
    pulse_.setLoopCount(-1);
    connect(&pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toDouble();
        update();
    });
}

void StatusDot::setState(const QColor& color, bool isLive) {
    color_ = color;
    const bool turnedLive = isLive && !isLive_;
    isLive_ = isLive;
    // Stopped first so that followLiveState() starts it from the beginning. A mere colour change
    // while live leaves the pulse running undisturbed.
    if (turnedLive)
        pulse_.stop();
    followLiveState();
    update();
}

// The pulse runs while live and on screen, and starts afresh each time either begins.
void StatusDot::followLiveState() {
    if (isLive_ && isVisible()) {
        if (pulse_.state() != QAbstractAnimation::Running)
            pulse_.start();
    } else {
        pulse_.stop();
        phase_ = 0;
    }
}

void StatusDot::showEvent(QShowEvent*) {
    followLiveState();
}

void StatusDot::hideEvent(QHideEvent*) {
    pulse_.stop();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (isLive_) {
        // Growth and fading share one phase: at 0 the ring has its base size and opacity 0.6, at
        // 0.5 it is halfway grown at 0.3, and at 1 it is fully grown and invisible, which hides
        // the jump back to the start.
        const double scale = 1 + (ringGrowth - 1) * phase_;
        const double r = ringDiameter * scale / 2;
        QColor ring = color_;
        ring.setAlphaF(0.3f);
        painter.setOpacity(0.6 * (1 - phase_));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(centre, r, r);
        // Without this reset the glow and the dot would fade along with the ring.
        painter.setOpacity(1);
        QColor glow = color_;
        glow.setAlphaF(0.5f);
        const double d = dotDiameter;
        StageStyle::paintBlurredRoundedRect(
            painter, QRectF(centre - QPointF(d / 2, d / 2), QSizeF(d, d)), d / 2, 3, glow);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(centre, dotDiameter / 2.0, dotDiameter / 2.0);
}
