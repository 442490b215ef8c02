/*
 * Spreads the buckets evenly over the band's width and flips their values, since y grows
 * downwards.
 */
#include "editor/WaveformBars.h"

#include <algorithm>

QList<QRectF> WaveformBars::bars(const std::vector<WaveformSample>& samples, double width,
                                 double height) {
    QList<QRectF> result;
    if (samples.empty())
        return result;
    result.reserve(qsizetype(samples.size()));
    const double middle = centreY(height);
    const double step = width / double(samples.size());
    // Leaves a gap of half a point: 100 buckets over 300 points give steps of 3 and bars of 2.5.
    const double barWidth = std::max(step - 0.5, 0.5);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double top = middle - double(samples[i].max) * middle;
        const double bottom = middle - double(samples[i].min) * middle;
        result.append(QRectF(double(i) * step, top, barWidth, std::max(bottom - top, 0.5)));
    }
    return result;
}
