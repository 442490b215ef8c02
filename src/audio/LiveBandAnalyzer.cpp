/*
 * Picks one channel out of interleaved buffers and collects it into fixed blocks, each analysed
 * and reported as soon as it is full. A partly filled block is kept between calls: with buffers of
 * 300 frames, the second completes a block after 212 and leaves 88 for the third.
 */
#include "audio/LiveBandAnalyzer.h"

#include <algorithm>

LiveBandAnalyzer::LiveBandAnalyzer(int channelOffset, float noiseGate)
    : channelOffset_(std::max(channelOffset, 0)), noiseGate_(noiseGate) {}

void LiveBandAnalyzer::processBuffer(const AudioInputBuffer& buffer, double sampleRate,
                                     const LevelsHandler& onLevels) {
    if (!buffer.samples || buffer.channels <= 0 || buffer.frames <= 0) {
        onLevels({});
        return;
    }
    const int channel = std::min(buffer.channels - 1, channelOffset_);
    // Starts at the chosen channel of the first frame; stepping by the channel count then stays on
    // that channel.
    const float* sample = buffer.samples + channel;
    for (qsizetype frame = 0; frame < buffer.frames; ++frame, sample += buffer.channels) {
        block_[blockFill_++] = *sample;
        if (blockFill_ == BandAnalysis::blockSize) {
            blockFill_ = 0;
            onLevels(
                analysis_.analyze(block_, sampleRate, noiseGate_.load(std::memory_order_relaxed)));
        }
    }
}
