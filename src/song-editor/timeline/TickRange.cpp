/*
 * Works out which evenly spaced marks a paint needs, so that callers can loop from first to last
 * by step. When nothing qualifies, last stays below first and the loop does not run.
 */
#include "song-editor/timeline/TickRange.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest multiple of `unit` that is at least `value`.
qint64 roundUpToMultiple(double value, qint64 unit) {
    // A value of 7 with unit 5 gives ceil(1.4) × 5 = 10.
    return std::max<qint64>(1, static_cast<qint64>(std::ceil(value / double(unit)))) * unit;
}

} // namespace

TickRange TickRange::within(double spacing, qint64 baseStep, qint64 coarseStep, qint64 lastIndex,
                            double fromX, double toX) {
    TickRange range;
    if (!(spacing > 0) || lastIndex < 0 || toX < 0)
        return range;
    range.step = baseStep;
    // At spacing 0.3 and coarse step 5, 2 / 0.3 ≈ 6.7 is rounded up to 10, which puts the marks 3
    // points apart.
    if (double(baseStep) * spacing < minimumGap)
        range.step = roundUpToMultiple(minimumGap / spacing, coarseStep);
    const double stepWidth = double(range.step) * spacing;
    const double firstStep = std::ceil(std::max(fromX, 0.0) / stepWidth);
    const double lastStep = std::floor(toX / stepWidth);
    const double lastExisting = std::floor(double(lastIndex) / double(range.step));
    range.first = static_cast<qint64>(firstStep) * range.step;
    range.last = static_cast<qint64>(std::min(lastStep, lastExisting)) * range.step;
    return range;
}

qint64 TickRange::lastIndexWithin(double span, double interval) {
    // The division can round across a whole number, so the two checks below correct the index by
    // one.
    auto index = static_cast<qint64>(std::floor(span / interval));
    if (double(index + 1) * interval <= span)
        ++index;
    if (index > 0 && double(index) * interval > span)
        --index;
    return index;
}
