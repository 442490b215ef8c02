/*
 * Paints a status dot whose pulse is computed from a clock, while the timer merely asks for
 * repaints; late or dropped ticks therefore make the ring less smooth but never slower. State
 * changes and show events both pass through followLiveState(), which starts the clock and the
 * timer together.
 */
#include "ui/StatusDot.h"

#include "ui/StageStyle.h"

#include <QEasingCurve>
#include <QPainter>

#include <cmath>

StatusDot::StatusDot(QWidget* parent) : QWidget(parent) {
    // Room for the ring at its largest: 14 * 1.6 = 22.4, so 23 pixels.
    const int side = int(std::ceil(ringDiameter * ringGrowth));
    setFixedSize(side, side);
    pulseTimer_.setInterval(1000 / pulseFramesPerSecond);
    connect(&pulseTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void StatusDot::setState(const QColor& color, bool isLive) {
    color_ = color;
    // Only a change from off to live counts, so a new colour while already live leaves the pulse
    // running.
    const bool turnedLive = isLive && !isLive_;
    isLive_ = isLive;
    if (turnedLive)
        pulseTimer_.stop();
    followLiveState();
    update();
}

double StatusDot::pulsePhase() const {
    if (!pulseTimer_.isActive())
        return 0;
    // For example, 2100 ms after the start is 700 ms into the second pulse: progress 0.5, eased to
    // 0.875.
    const double progress =
        double(pulseClock_.elapsed() % pulseDurationMs) / double(pulseDurationMs);
    static const QEasingCurve easing(QEasingCurve::OutCubic);
    return easing.valueForProgress(progress);
}

// The pulse runs while live and on screen, and starts afresh each time either begins.
void StatusDot::followLiveState() {
    if (isLive_ && isVisible()) {
        if (!pulseTimer_.isActive()) {
            pulseClock_.start();
            pulseTimer_.start();
        }
    } else {
        pulseTimer_.stop();
    }
}

void StatusDot::showEvent(QShowEvent*) {
    followLiveState();
}

void StatusDot::hideEvent(QHideEvent*) {
    // Stopped directly rather than through followLiveState(), because isVisible() can remain true
    // while the window is minimised.
    pulseTimer_.stop();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (isLive_) {
        const double phase = pulsePhase();
        const double scale = 1 + (ringGrowth - 1) * phase;
        const double r = ringDiameter * scale / 2;
        QColor ring = color_;
        ring.setAlphaF(0.3f);
        // Multiplies with the ring's own alpha of 0.3: the ring starts at 0.18 with a radius of 7
        // and has faded to nothing as it reaches 11.2.
        painter.setOpacity(0.6 * (1 - phase));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(centre, r, r);
        painter.setOpacity(1);
        QColor glow = color_;
        glow.setAlphaF(0.5f);
        const double d = dotDiameter;
        StageStyle::paintBlurredRoundedRect(
            painter, QRectF(centre - QPointF(d / 2, d / 2), QSizeF(d, d)), d / 2, 3, glow);
    }
    paintDot(painter, centre, color_);
}

void StatusDot::paintDot(QPainter& painter, const QPointF& centre, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, dotDiameter / 2.0, dotDiameter / 2.0);
}
