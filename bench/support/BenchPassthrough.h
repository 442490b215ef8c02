// The yardstick of the GPU benchmarks: the effect pass with every effect off over a still 1080p
// picture, into a 1080p drawable; and the wall-clock milliseconds of a step.
#pragma once

#include "BenchDeck.h"
#include "support/StillTextureSource.h"

#include <chrono>

inline const QSize benchFullHd(1920, 1080);

struct PassthroughPass : BenchDeck {
    PassthroughPass()
        : BenchDeck(StillTextureSource::picture(StillTextureSource::testPattern(benchFullHd),
                                                VideoFrameLayout::Nv12),
                    benchFullHd) {}
};

using BenchClock = std::chrono::steady_clock;

inline double millisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}
