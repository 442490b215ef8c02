/*
 * Checks that an audio analyser turns interleaved float samples into bass, mid, high and loudness
 * values for each block of 512 frames. Sine tones are generated at 48 kHz, cut into buffers and
 * fed to an analyser whose callback collects the results; the tests then compare these with ranges
 * or with each other. The later tests drive the analyser directly, because they need one instance
 * to live across several calls.
 */
#include "audio/LiveBandAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// tone() generates at this rate whatever rate a case passes on, so a case's sampleRate changes
// what the analyser is told, not the samples.
constexpr double sampleRate48k = 48000;
// Compared with a block's RMS rather than its peak: a sine of amplitude 0.1 has an RMS of about
// 0.071 and passes, one of 0.01 has about 0.0071 and is silenced.
constexpr float defaultGate = 0.01f;

// `frames` frames of a sine of `hz` at `amplitude` in channel `toneChannel` of `channels`
// interleaved channels; the other channels are silent. `offset` is added to every tone sample.
std::vector<float> tone(double hz, float amplitude, qsizetype frames, int channels = 1,
                        int toneChannel = 0, float offset = 0) {
    std::vector<float> samples(size_t(frames * channels), 0.0f);
    for (qsizetype n = 0; n < frames; ++n)
        samples[size_t(n * channels + toneChannel)] =
            offset +
            amplitude * float(std::sin(2 * std::numbers::pi * hz * double(n) / sampleRate48k));
    return samples;
}

// Feeds `samples` in buffers of `bufferFrames` and returns every reported result.
std::vector<AudioBandLevels> analyse(const std::vector<float>& samples, int channels,
                                     qsizetype bufferFrames, double sampleRate = sampleRate48k,
                                     int channelOffset = 0) {
    // A new analyser for each call, so no partly filled block carries over from one case to the
    // next.
    LiveBandAnalyzer analyzer(channelOffset, defaultGate);
    std::vector<AudioBandLevels> results;
    const qsizetype frames = qsizetype(samples.size()) / channels;
    for (qsizetype first = 0; first < frames; first += bufferFrames) {
        // Samples are interleaved, so a frame index is multiplied by the channel count to get the
        // address. The last buffer may be shorter: 4096 frames in buffers of 100 end with one of
        // 96.
        const AudioInputBuffer buffer{samples.data() + first * channels,
                                      std::min(bufferFrames, frames - first), channels};
        analyzer.processBuffer(buffer, sampleRate,
                               [&](const AudioBandLevels& levels) { results.push_back(levels); });
    }
    return results;
}

struct Range {
    float low;
    float high;
};

// The cases fill this by position, so the order of the fields matters; the four ranges come last,
// as bass, mid, high, rms.
struct BandCase {
    const char* name;
    std::vector<float> samples;
    int channels;
    double sampleRate;
    int channelOffset;
    Range bass, mid, high, rms;
};

// Both bounds are inclusive, so a range such as {1, 1} demands the exact value. EXPECT lets the
// remaining bands be checked after one fails.
void expectIn(float value, Range range, const char* band) {
    EXPECT_GE(value, range.low) << band;
    EXPECT_LE(value, range.high) << band;
}

constexpr Range zero{0, 0};
constexpr Range quiet{0, 0.02f};
constexpr Range one{1, 1};

TEST(LiveBandAnalyzer, PlacesGeneratedSignalsInTheirBands) {
    // Loudness is four times the RMS, capped at 1: a full-scale sine gives 4 × 0.707 = 2.83, hence
    // `one`, and the constant 0.05 gives 0.2. The quiet tone is at 1500 Hz because 32 samples a
    // period put 16 whole periods into 512 frames, which makes its RMS exact enough for the narrow
    // range. The last two cases share one signal, with the tone in channel 1: offset 5 falls back
    // to that channel, offset 0 reads the silent one.
    const std::vector<BandCase> cases = {
        {"1 kHz lands in the mid band",
         tone(1000, 1, 512),
         1,
         sampleRate48k,
         0,
         quiet,
         {0.5f, 1},
         quiet,
         one},
        {"5 kHz lands in the high band",
         tone(5000, 1, 512),
         1,
         sampleRate48k,
         0,
         quiet,
         quiet,
         {0.05f, 0.2f},
         one},
        {"60 Hz lands in the bass band",
         tone(60, 1, 512),
         1,
         sampleRate48k,
         0,
         one,
         {0, 0.15f},
         quiet,
         one},
        {"a constant offset lands in the bass band",
         tone(0, 0, 512, 1, 0, 0.05f),
         1,
         sampleRate48k,
         0,
         {0.36f, 0.375f},
         quiet,
         quiet,
         {0.199f, 0.201f}},
        {"silence below the gate is zero, loudness too", tone(1000, 0.01f, 512), 1, sampleRate48k,
         0, zero, zero, zero, zero},
        {"a quiet tone gives loudness four times its RMS",
         tone(1500, 0.1f, 512),
         1,
         sampleRate48k,
         0,
         quiet,
         {0.05f, 1},
         quiet,
         {4 * 0.1f / std::numbers::sqrt2_v<float> - 1e-4f,
          4 * 0.1f / std::numbers::sqrt2_v<float> + 1e-4f}},
        {"clipped input stays within 0…1",
         tone(60, 8, 512),
         1,
         sampleRate48k,
         0,
         one,
         {0, 1},
         {0, 1},
         one},
        {"a sample rate of 0 gives zero bands and the loudness", tone(1000, 1, 512), 1, 0, 0, zero,
         zero, zero, one},
        {"a channel offset beyond the channels reads the last channel",
         tone(1000, 1, 512, 2, 1),
         2,
         sampleRate48k,
         5,
         quiet,
         {0.5f, 1},
         quiet,
         one},
        {"the chosen channel alone is analysed", tone(1000, 1, 512, 2, 1), 2, sampleRate48k, 0,
         zero, zero, zero, zero},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto results = analyse(c.samples, c.channels, 512, c.sampleRate, c.channelOffset);
        // 512 frames in one buffer complete exactly one block; the check must stop the test, as
        // results[0] is read next.
        ASSERT_EQ(results.size(), 1u);
        expectIn(results[0].bass, c.bass, "bass");
        expectIn(results[0].mid, c.mid, "mid");
        expectIn(results[0].high, c.high, "high");
        expectIn(results[0].rms, c.rms, "rms");
    }
}

TEST(LiveBandAnalyzer, GivesTheSameBandsWhateverTheBufferSize) {
    const auto samples = tone(440, 0.5f, 4096);
    const auto whole = analyse(samples, 1, 4096);
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_EQ(analyse(samples, 1, 512), whole);
    // 100 does not divide 512, so blocks straddle buffers: the first one ends 12 frames into the
    // sixth buffer. The results must still be equal to the last bit.
    EXPECT_EQ(analyse(samples, 1, 100), whole);
}

TEST(LiveBandAnalyzer, ReportsOnlyCompletedBlocks) {
    // 511 frames are one short of a block. 1100 frames hold two blocks, and the 76 left over
    // report nothing.
    EXPECT_TRUE(analyse(tone(1000, 1, 511), 1, 100).empty());
    EXPECT_EQ(analyse(tone(1000, 1, 1100), 1, 1100).size(), 2u);
}

TEST(LiveBandAnalyzer, ABufferWithoutSamplesReportsSilence) {
    LiveBandAnalyzer analyzer(0, defaultGate);
    const std::vector<float> samples(64, 1.0f);
    // No frames, no channels and no data, in that order. Each call must report one all-zero result
    // at once, although 64 frames would not complete a block; the samples are 1.0, so reading them
    // as sound would show.
    for (const AudioInputBuffer& buffer :
         {AudioInputBuffer{samples.data(), 0, 1}, AudioInputBuffer{samples.data(), 64, 0},
          AudioInputBuffer{nullptr, 64, 1}}) {
        std::vector<AudioBandLevels> results;
        analyzer.processBuffer(buffer, sampleRate48k,
                               [&](const AudioBandLevels& levels) { results.push_back(levels); });
        EXPECT_EQ(results, std::vector<AudioBandLevels>{AudioBandLevels{}});
    }
}

TEST(LiveBandAnalyzer, TheGateTakesEffectAtTheNextBlock) {
    LiveBandAnalyzer analyzer(0, defaultGate);
    const auto samples = tone(1000, 0.1f, 512);
    std::vector<AudioBandLevels> results;
    const auto collect = [&](const AudioBandLevels& levels) { results.push_back(levels); };
    analyzer.processBuffer({samples.data(), 512, 1}, sampleRate48k, collect);
    // The first call completed its block, so the new gate falls between two blocks. Both get the
    // same samples, with an RMS of about 0.071: above the gate of 0.01, below that of 0.5.
    analyzer.setNoiseGate(0.5f);
    analyzer.processBuffer({samples.data(), 512, 1}, sampleRate48k, collect);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_GT(results[0].rms, 0);
    EXPECT_EQ(results[1], AudioBandLevels{});
}

} // namespace
