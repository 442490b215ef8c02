/*
 * Turns waveform samples into the rectangles that a paint of part of the band has to fill. The
 * width available per bucket picks one of two ways: from one point upwards each bucket has its own
 * bar, below that the buckets of a point-wide column are merged. Both limit their loop to the
 * asked range and build the rectangle with barOf().
 */
#include "song-editor/timeline/WaveformBars.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double thinnest = 0.5;

// A bar from x, `barWidth` wide, spanning the lowest to the highest sample around the centre.
QRectF barOf(double x, double barWidth, float min, float max, double height) {
    // In a band 100 high, samples from -0.25 to 0.5 give top 25 and bottom 62.5. For silence both
    // are 50, and the minimum height makes the bar 0.5 high.
    const double middle = WaveformBars::centreY(height);
    const double top = middle - double(max) * middle;
    const double bottom = middle - double(min) * middle;
    return {x, top, barWidth, std::max(bottom - top, thinnest)};
}

} // namespace

QList<QRectF> WaveformBars::bars(const std::vector<WaveformSample>& samples, double width,
                                 double height, double fromX, double toX) {
    QList<QRectF> result;
    const auto count = qint64(samples.size());
    // Written as a negation so that a NaN width is turned away too.
    if (count == 0 || !(width > 0))
        return result;
    const double step = width / double(count);
    if (step >= 1) {
        // Leaves a gap of half a point between bars: a step of 2 gives bars 1.5 wide.
        const double barWidth = std::max(step - thinnest, thinnest);
        // The range is a little generous at both ends: with step 2, a paint of 10…20 takes buckets
        // 4 to 10. Clamping to count, not count - 1, leaves the loop empty when fromX lies well
        // past the last bar.
        const qint64 first = std::clamp<qint64>(qint64(std::floor(fromX / step)) - 1, 0, count);
        const qint64 last = std::clamp<qint64>(qint64(std::ceil(toX / step)), 0, count - 1);
        for (qint64 i = first; i <= last; ++i)
            result.append(barOf(double(i) * step, barWidth, samples[size_t(i)].min,
                                samples[size_t(i)].max, height));
        return result;
    }
    // One bar per point column: the buckets i with i × step in [column, column + 1).
    const qint64 firstColumn = std::max<qint64>(qint64(std::floor(fromX)), 0);
    const qint64 lastColumn = qint64(std::ceil(std::min(toX, width)));
    for (qint64 column = firstColumn; column < lastColumn; ++column) {
        // With step 0.25, column 10 covers buckets 40 to 43; end is exclusive.
        const auto first = qint64(std::ceil(double(column) / step));
        const qint64 end = std::min(qint64(std::ceil(double(column + 1) / step)), count);
        // The last column can hold no bucket start: 11 buckets over 10.1 points give first = end =
        // 11 for column 10.
        if (first >= end)
            continue;
        float min = samples[size_t(first)].min;
        float max = samples[size_t(first)].max;
        for (qint64 i = first + 1; i < end; ++i) {
            min = std::min(min, samples[size_t(i)].min);
            max = std::max(max, samples[size_t(i)].max);
        }
        result.append(barOf(double(column), 1, min, max, height));
    }
    return result;
}
