#pragma once

#include <QtGlobal>

// The marks of a ruler or grid that one paint needs: the indexes first, first + step, … up to
// last of marks spaced evenly at x = index × spacing, limited to those between fromX and toX.
// Marks closer than two points are never all drawn: the step then grows to a multiple of
// `coarseStep` (so that the marks kept are the ones that carry labels or bar lines) whose marks
// lie at least two points apart. The number of marks is thus bounded by the width painted,
// whatever the zoom or tempo.
struct TickRange {
    static constexpr double minimumGap = 2;

    qint64 first = 0;
    qint64 step = 1;
    qint64 last = -1; // below first: no marks

    // `baseStep` is the step wanted at this spacing; `lastIndex` the last mark that exists.
    // The index of the last mark at a multiple of `interval` not beyond `span`, judged the way
    // the marks' times are computed (index × interval), so that a mark at the very end counts.
    static qint64 lastIndexWithin(double span, double interval);

    static TickRange within(double spacing, qint64 baseStep, qint64 coarseStep, qint64 lastIndex,
                            double fromX, double toX);
};
