#pragma once

#include <algorithm>

// A layer's opacity on its way from one value to another: linear over `duration` seconds from
// `startTime` (on the clock the fade was started on), at `from` before and at `to` after. A
// fade of no length is at `to` throughout; the default one is a steady 1.
struct OpacityFade {
    double from = 1;
    double to = 1;
    double startTime = 0;
    double duration = 0;

    double at(double time) const {
        if (duration <= 0)
            return to;
        const double progress = std::clamp((time - startTime) / duration, 0.0, 1.0);
        return from + (to - from) * progress;
    }
    bool isRunning(double time) const { return duration > 0 && time < startTime + duration; }
};
