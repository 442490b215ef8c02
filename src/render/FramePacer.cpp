/*
 * Chooses the least time between drawn refreshes and tests whether it has passed.
 */
#include "render/FramePacer.h"

double FramePacer::intervalFor(bool isPreview, int preferredFPS) {
    if (isPreview)
        return 1.0 / 30.0;
    if (preferredFPS >= 1 && preferredFPS <= 59)
        return 1.0 / preferredFPS;
    return 0;
}

bool FramePacer::isIntervalDue(double outputTime) const {
    const double interval = minDrawInterval_.load(std::memory_order_relaxed);
    // At 1/30 s, about 0.0328 s since the last draw is enough.
    return interval <= 0 || outputTime - lastDrawTime_ >= interval - jitterTolerance;
}
