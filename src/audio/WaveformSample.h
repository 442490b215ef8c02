#pragma once

// One bucket of a waveform: the smallest and the largest sample in it. Both start at 0, so the
// minimum is never above 0 and the maximum never below.
struct WaveformSample {
    float min = 0;
    float max = 0;

    bool operator==(const WaveformSample&) const = default;
};
