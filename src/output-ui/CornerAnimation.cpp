/*
 * Plays a 0-to-1 animation and turns each value into a blend between the corners at the start and
 * the target, written straight to the window manager. The easing curve shapes the blend.
 */
#include "output-ui/CornerAnimation.h"

#include "output-ui/OutputWindowManager.h"

#include <cmath>

namespace {

// x(t) = 1 − (1 + ωt)·e^(−ωt) with ω = 2π / 0.5 s, over the time it takes to come within a
// thousandth of the target (ωt ≈ 9.23).
qreal criticalSpringProgress(qreal progress) {
    // At the full duration the formula gives only about 0.999, so the end is set to 1 to land on
    // the target.
    if (progress >= 1)
        return 1;
    const double omega = 2 * M_PI / 0.5;
    const double t = progress * CornerAnimation::criticalSpringDurationMs / 1000.0;
    return 1 - (1 + omega * t) * std::exp(-omega * t);
}

} // namespace

CornerAnimation::CornerAnimation(OutputWindowManager& windowManager, QObject* parent)
    : QObject(parent), windowManager_(windowManager) {
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        windowManager_.setCorners(t >= 1 ? to_ : QuadCorners::interpolated(from_, to_, t));
    });
}

QEasingCurve CornerAnimation::criticalSpring() {
    QEasingCurve curve;
    curve.setCustomType(criticalSpringProgress);
    return curve;
}

void CornerAnimation::animateTo(const QuadCorners& target, int durationMs,
                                const QEasingCurve& curve) {
    // Stopping before the corners are read lets a new move start from wherever an unfinished one
    // had got to.
    animation_.stop();
    from_ = windowManager_.corners();
    to_ = target;
    animation_.setDuration(durationMs);
    animation_.setEasingCurve(curve);
    animation_.start();
}
