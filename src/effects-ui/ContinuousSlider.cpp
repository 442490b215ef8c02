/*
 * Maps a range of real numbers onto whole slider steps and back, reporting changed positions as
 * real values.
 */
#include "effects-ui/ContinuousSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

ContinuousSlider::ContinuousSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), minimum_(minimum), maximum_(maximum) {
    setRange(0, steps);
    connect(this, &QSlider::valueChanged, this, [this] { Q_EMIT realValueChanged(realValue()); });
}

double ContinuousSlider::realValue() const {
    return minimum_ + (maximum_ - minimum_) * value() / steps;
}

void ContinuousSlider::showValue(double value) {
    // Over 0 to 2, a value of 0.5 gives 0.25 and so position 250; NaN and infinity show at the
    // minimum.
    const double fraction = std::isfinite(value) ? (value - minimum_) / (maximum_ - minimum_) : 0;
    const QSignalBlocker blocker(this);
    setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * steps)));
}
