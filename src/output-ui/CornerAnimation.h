#pragma once

#include "output/QuadCorners.h"

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

class OutputWindowManager;

// Moves the output's corners to a new shape over time, writing every intermediate shape (so the
// corner pin and both editors follow it frame by frame); the last write is the exact target.
class CornerAnimation : public QObject {
    Q_OBJECT

public:
    explicit CornerAnimation(OutputWindowManager& windowManager, QObject* parent = nullptr);

    // A critically damped spring with a response of 0.5 s: no overshoot.
    static QEasingCurve criticalSpring();
    static constexpr int criticalSpringDurationMs = 735;

    void animateTo(const QuadCorners& target, int durationMs, const QEasingCurve& curve);
    void stop() { animation_.stop(); }
    bool isRunning() const { return animation_.state() == QAbstractAnimation::Running; }

private:
    OutputWindowManager& windowManager_;
    QVariantAnimation animation_;
    QuadCorners from_;
    QuadCorners to_;
};
