/*
 * Checks how a clip's sound becomes a waveform: first the pure division of samples into buckets of
 * minimum and maximum, then the provider that reads a clip in the background. The provider tests
 * make a real clip, start a load and wait until it is no longer loading, then look at the raw
 * samples and the buckets built from them. Replaced loads, merged resolution requests and
 * cancelling are covered by counting signals and by waiting for results that must not come.
 */
#include "audio/WaveformProvider.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct BucketCase {
    const char* name;
    std::vector<float> signal;
    qint64 count;
    std::vector<WaveformSample> expected;
};

TEST(WaveformBuckets, FollowTheBucketingRules) {
    // 10 / 3 gives buckets of 3 samples, so the tenth is left over. It is the lowest value of all,
    // which makes it show up in a minimum if it were counted.
    const std::vector<float> ten{0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f, 0.7f, -0.8f, 0.9f, -1.0f};
    // Minimum and maximum both start from 0, so a bucket holding just 0.4 is {0, 0.4} and one
    // holding just -0.3 is {-0.3, 0}.
    const std::vector<BucketCase> cases{
        {"three buckets of three; the tenth sample in none",
         ten,
         3,
         {{-0.2f, 0.3f}, {-0.6f, 0.5f}, {-0.8f, 0.9f}}},
        {"more buckets than samples: one sample each, starting from 0",
         {0.4f, -0.3f},
         500,
         {{0, 0.4f}, {-0.3f, 0}}},
        {"no buckets asked for", ten, 0, {}},
        {"empty signal", {}, 5, {}},
    };
    for (const BucketCase& c : cases)
        EXPECT_EQ(WaveformProvider::buckets(c.signal, c.count), c.expected) << c.name;
}

TEST(WaveformBuckets, ManySamplesFewBucketsKeepsOneBucketPerSample) {
    // The requested 500 is an upper limit: with fewer samples than that, the count drops to one
    // bucket per sample.
    const std::vector<float> signal(300, 0.25f);
    EXPECT_EQ(WaveformProvider::buckets(signal, 500).size(), 300u);
}

// A clip whose sound is a sine tone of 44,100 uncompressed samples a second, so that its length
// in samples is exact.
ClipMaker::Spec uncompressedTone(double seconds) {
    return ClipMaker::Spec()
        .seconds(seconds)
        .container(QStringLiteral("mkv"))
        .uncompressedSound()
        .sound(QStringLiteral("sine=frequency=440:sample_rate=44100"));
}

// Loads the clip and waits for the signal.
void loadAndWait(WaveformProvider& provider, const QString& path, double duration) {
    provider.load(QUrl::fromLocalFile(path), std::nullopt, duration);
    // Loading must be reported as soon as load() returns; otherwise the wait below would end at
    // once, before there is a result.
    ASSERT_TRUE(provider.isLoading());
    ASSERT_TRUE(waitUntil([&] { return !provider.isLoading(); }));
}

TEST(WaveformProvider, ReadsATwoSecondToneAsMonoAt44100AndShowsTwoHundredBuckets) {
    ClipMaker clips;
    const QString clip = clips.make(uncompressedTone(2));
    WaveformProvider provider;
    loadAndWait(provider, clip, 2.0);
    ASSERT_TRUE(provider.rawSamples());
    // 2 s × 44,100 samples a second, a single channel; stereo samples would double the count.
    EXPECT_EQ(provider.rawSamples()->size(), 88200u);
    ASSERT_EQ(provider.samples().size(), 200u);
    // A sine of amplitude 1/8: every bucket of 441 samples (4 periods) reaches both peaks.
    for (const WaveformSample& bucket : provider.samples()) {
        EXPECT_NEAR(bucket.max, 0.125, 0.02);
        EXPECT_NEAR(bucket.min, -0.125, 0.02);
    }
}

TEST(WaveformProvider, AClipWithoutSoundEndsEmpty) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(1));
    WaveformProvider provider;
    loadAndWait(provider, clip, 1.0);
    // A finished load without sound stores an empty list, which differs from having no list at
    // all, as after a cancelled load.
    ASSERT_TRUE(provider.rawSamples());
    EXPECT_TRUE(provider.rawSamples()->empty());
    EXPECT_TRUE(provider.samples().empty());
}

TEST(WaveformProvider, KeepsTheLowestSampleUnclamped) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec()
                                        .seconds(1)
                                        .container(QStringLiteral("mkv"))
                                        .uncompressedSound()
                                        .sound(QStringLiteral("aevalsrc=-1:s=44100")));
    WaveformProvider provider;
    loadAndWait(provider, clip, 1.0);
    ASSERT_TRUE(provider.rawSamples());
    ASSERT_FALSE(provider.rawSamples()->empty());
    // Samples are divided by 32767, so -32768 comes out slightly below -1 (about -1.00003) and
    // must stay so.
    EXPECT_EQ(provider.rawSamples()->front(), -32768.0f / 32767.0f);
}

TEST(WaveformProvider, ASecondLoadReplacesTheFirst) {
    ClipMaker clips;
    const QString longer = clips.make(ClipMaker::Spec().seconds(6).tone());
    const QString shorter = clips.make(uncompressedTone(1));
    WaveformProvider provider;
    QSignalSpy stored(&provider, &WaveformProvider::rawSamplesChanged);
    // Not waited for: the second load has to start while this one may still be reading.
    provider.load(QUrl::fromLocalFile(longer), std::nullopt, 6.0);
    loadAndWait(provider, shorter, 1.0);
    // Let a late first result arrive, were it kept.
    waitUntil([] { return false; }, 300);
    // One store in all, and its 44,100 samples are those of the one-second clip.
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(provider.rawSamples()->size(), 44100u);
}

TEST(WaveformProvider, RefusesALengthBeyondTheAnalysisBound) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(1).tone());
    WaveformProvider provider;
    // The bound applies to the length passed in, not to the clip, which lasts one second. The load
    // still ends, with an empty list, instead of staying in the loading state.
    loadAndWait(provider, clip, 1e9);
    EXPECT_TRUE(provider.rawSamples()->empty());
}

TEST(WaveformProvider, RebuildsOnceForResolutionRequestsInQuickSuccession) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(2).tone());
    WaveformProvider provider;
    loadAndWait(provider, clip, 2.0);
    // Created after the load, so that the signals of the load itself are not counted.
    QSignalSpy rebuilt(&provider, &WaveformProvider::samplesChanged);
    provider.requestResolution(10);
    // Replaces the waiting request for 10 before it is carried out: one rebuild follows, with 7
    // buckets.
    provider.requestResolution(7);
    ASSERT_TRUE(waitUntil([&] { return !provider.isResolutionPending(); }));
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(provider.samples().size(), 7u);
}

TEST(WaveformProvider, CancelDropsTheRunningReadAndTheWaitingRebuild) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(2).tone());
    WaveformProvider provider;
    provider.load(QUrl::fromLocalFile(clip), std::nullopt, 2.0);
    provider.requestResolution(10);
    provider.cancel();
    // The condition never holds, so this runs for the full 500 ms and gives a late result or
    // rebuild time to appear.
    waitUntil([] { return false; }, 500);
    EXPECT_FALSE(provider.rawSamples());
    EXPECT_FALSE(provider.isResolutionPending());
    // Cancelling does not end the loading state, so code that waits for isLoading() to turn false
    // would not be woken by cancel().
    EXPECT_TRUE(provider.isLoading());
}

} // namespace
