// The yardstick of the GPU benchmarks: the effect pass with every effect off over a still 1080p
// picture, into a 1080p drawable, and the wall time of what is measured beside it.
#pragma once

#include "BenchDeck.h"

#include <chrono>

struct PassthroughPass : BenchDeck {
    static constexpr QSize size{1920, 1080};

    PassthroughPass()
        : BenchDeck(StillTextureSource::picture(StillTextureSource::testPattern(size),
                                                VideoFrameLayout::Nv12),
                    size) {
        warmUp();
    }
};

using BenchClock = std::chrono::steady_clock;

inline double millisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}
