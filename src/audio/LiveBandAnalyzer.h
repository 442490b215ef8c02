#pragma once

#include "audio/AudioBandLevels.h"
#include "audio/AudioInputBuffer.h"
#include "audio/BandAnalysis.h"

#include <array>
#include <atomic>
#include <functional>

// The capture thread's side of the live levels: takes one channel of each delivered buffer,
// gathers its samples into blocks of exactly 512 frames whatever size the buffers come in, and
// reports the band levels of every completed block. A buffer without samples (no channel or no
// frames) reports silence at once. Made for one capture run: the channel is fixed; the noise
// gate may be changed from any thread.
class LiveBandAnalyzer {
public:
    using LevelsHandler = std::function<void(const AudioBandLevels&)>;

    // `channelOffset` is the zero-based channel to analyse; beyond the buffer's channels, its
    // last channel is taken.
    LiveBandAnalyzer(int channelOffset, float noiseGate);

    void setNoiseGate(float noiseGate) { noiseGate_.store(noiseGate, std::memory_order_relaxed); }

    void processBuffer(const AudioInputBuffer& buffer, double sampleRate,
                       const LevelsHandler& onLevels);

private:
    int channelOffset_;
    std::atomic<float> noiseGate_;
    BandAnalysis analysis_;
    std::array<float, BandAnalysis::blockSize> block_{};
    int blockFill_ = 0;
};
