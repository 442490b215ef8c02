/*
 * Checks beat detection stage by stage: tempo from a ready onset envelope, the envelope from
 * samples, both together through analyse, and finally a real clip from file to answer. The first
 * stages are plain static calls fed with made-up pulses or clicks whose spacing is known, so the
 * right tempo can be worked out by hand. The last one loads a waveform and gets its answer through
 * a callback, so it needs a running event loop.
 */
#include "audio/BeatDetector.h"
#include "audio/WaveformProvider.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An onset envelope of `length` values with a 1 every `period` values (from the first) and,
// when `halfLevel` is above 0, that level half way between.
std::vector<float> pulses(int length, int period, float halfLevel = 0) {
    std::vector<float> onsets(size_t(length), 0.0f);
    for (int i = 0; i < length; i += period) {
        onsets[size_t(i)] = 1;
        // The last pulse may have no room for its half beat, and writing it would run past the
        // end.
        if (halfLevel > 0 && i + period / 2 < length)
            onsets[size_t(i + period / 2)] = halfLevel;
    }
    return onsets;
}

// A click (a short burst of a 1 kHz tone) every `interval` seconds.
std::vector<float> clicks(double seconds, double interval) {
    std::vector<float> signal(size_t(seconds * BeatDetector::sampleRate), 0.0f);
    // At 44100 samples a second, half a second is 22050 samples. Each click fills the first 441 of
    // them, 10 ms.
    const auto period = size_t(interval * BeatDetector::sampleRate);
    for (size_t start = 0; start < signal.size(); start += period)
        for (size_t i = 0; i < 441 && start + i < signal.size(); ++i)
            signal[start + i] = float(std::sin(2 * M_PI * 1000 * double(i) / 44100));
    return signal;
}

struct TempoCase {
    const char* name;
    std::vector<float> onsets;
    double bpm;
};

TEST(BeatDetectorTempo, ReportsTheBestLagWithOneOctaveCorrection) {
    const double rate = BeatDetector::envelopeRate;
    // An envelope has one value per 512 samples, about 86.13 a second, so lag 43 means 60 * 86.13
    // / 43 = 120.2, reported as the whole number 120. Lag 25 would be 207 and is halved to lag 50,
    // 103. Lag 70 is 74 alone, but strong half beats at lag 35 double it to 148.
    const std::vector<TempoCase> cases{
        {"lag 43: 120", pulses(400, 43), 120},
        {"lag 30: 172, inside the octave bounds", pulses(390, 30), 172},
        {"lag 60: 86", pulses(400, 60), 86},
        {"lag 61: 85, its double has no score", pulses(400, 61), 85},
        {"lag 86: 60, its double has no score", pulses(400, 86), 60},
        {"lag 25: halved, as lag 50 scores as high", pulses(400, 25), 103},
        {"lag 70 alone: 74", pulses(400, 70), 74},
        {"lag 70 with strong half beats: doubled", pulses(400, 70, 0.95f), 148},
    };
    for (const TempoCase& c : cases) {
        const auto result = BeatDetector::estimateTempo(c.onsets, rate);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->bpm, c.bpm) << c.name;
        EXPECT_GE(result->confidence, 0) << c.name;
        EXPECT_LE(result->confidence, 1) << c.name;
    }
}

TEST(BeatDetectorTempo, SilenceAndTooShortEnvelopesHaveNoTempo) {
    EXPECT_FALSE(
        BeatDetector::estimateTempo(std::vector<float>(400, 0.0f), BeatDetector::envelopeRate));
    // Half of 50 values is below the slowest lag's lower bound.
    EXPECT_FALSE(BeatDetector::estimateTempo(pulses(50, 10), BeatDetector::envelopeRate));
}

TEST(BeatDetectorEnvelope, HasOneValuePerHopScaledToOne) {
    const std::vector<float> envelope = BeatDetector::computeOnsetEnvelope(
        clicks(4, 0.5), BeatDetector::frameSize, BeatDetector::hopSize);
    // For four seconds this is (176400 - 1024) / 512 + 1 = 343, counting only frames that fit
    // whole.
    EXPECT_EQ(envelope.size(), (size_t(4 * 44100) - 1024) / 512 + 1);
    // The first value is 0 even though a click starts at the very first sample.
    EXPECT_EQ(envelope.front(), 0.0f);
    EXPECT_EQ(*std::max_element(envelope.begin(), envelope.end()), 1.0f);
    EXPECT_GE(*std::min_element(envelope.begin(), envelope.end()), 0.0f);
    // 1500 samples hold just one whole frame of 1024, and a single frame gives no envelope.
    EXPECT_TRUE(
        BeatDetector::computeOnsetEnvelope(std::vector<float>(1500, 0.5f), 1024, 512).empty());
}

// The limit is inclusive: one sample fewer than minimumSampleCount is refused and exactly that
// many are analysed. Length alone is not enough, as silence of the same length has no result.
TEST(BeatDetectorAnalysis, NeedsMoreThanThreeSeconds) {
    std::vector<float> signal = clicks(4, 0.5);
    signal.resize(BeatDetector::minimumSampleCount - 1);
    EXPECT_FALSE(BeatDetector::analyse(signal));
    // Built anew because the resize above cut the signal, and growing it again would add a zero in
    // place of the lost sample.
    signal = clicks(4, 0.5);
    signal.resize(BeatDetector::minimumSampleCount);
    // 257 values mean a length between 132096 and 132607 samples, which is about three seconds.
    EXPECT_EQ(BeatDetector::computeOnsetEnvelope(signal, 1024, 512).size(), 257u);
    EXPECT_TRUE(BeatDetector::analyse(signal));
    EXPECT_FALSE(BeatDetector::analyse(std::vector<float>(BeatDetector::minimumSampleCount, 0)));
}

TEST(BeatDetector, FindsOneHundredTwentyInAClipThatClicksEveryHalfSecond) {
    ClipMaker clips;
    // The same clicks as clicks() makes, a 1 kHz tone in the first 10 ms of each half second, but
    // written to a clip and decoded again.
    const QString clip = clips.make(ClipMaker::Spec().seconds(8).sound(
        QStringLiteral("aevalsrc='if(lt(mod(t,0.5),0.01),sin(2*PI*1000*t),0)':s=44100")));
    WaveformProvider waveform;
    waveform.load(QUrl::fromLocalFile(clip), std::nullopt, 8.0);
    // The samples are read below, so loading has to finish first.
    ASSERT_TRUE(waitUntil([&] { return !waveform.isLoading(); }));
    std::optional<BeatDetectionResult> found;
    // A flag of its own, because an empty result is a possible answer and `found` alone could not
    // show that the callback ran.
    bool isDone = false;
    BeatDetector::detectBPM(waveform.rawSamples(), [&](std::optional<BeatDetectionResult> result) {
        found = result;
        isDone = true;
    });
    EXPECT_FALSE(isDone); // the answer comes in a later turn of the event loop
    ASSERT_TRUE(waitUntil([&] { return isDone; }));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bpm, 120);
    EXPECT_GT(found->confidence, 0.4);
}

} // namespace
