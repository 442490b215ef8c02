#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioSink.h"
#include "support/WaitUntil.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Spec = ClipMaker::Spec;

float peak(const std::vector<float>& samples) {
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

// A playing player over a clip with a 440 Hz tone, its sound going to a fake device.
struct TonePlayer {
    ClipMaker clips;
    FakeAudioSink::Record sound;
    MediaPlayer player{FakeAudioSink::factory(sound)};
    std::shared_ptr<MediaItem> item =
        std::make_shared<MediaItem>(clips.make(Spec().seconds(3.0).tone()));

    TonePlayer() {
        player.replaceCurrentItem(item);
        EXPECT_TRUE(waitUntil([&] { return sound.current != nullptr; }));
        EXPECT_TRUE(player.isUsingAudioClock());
        player.play();
        EXPECT_TRUE(waitUntil([&] { return player.currentTime() > 0; }));
    }
    // Lets the decode thread fill the sound buffer again after pulls faster than real time.
    void waitForSound() {
        waitUntil([] { return false; }, 300);
    }
    // Pulls until the device gets sound (the decode thread may still be filling the buffer).
    std::vector<float> pullSound(int frames, double latency = 0) {
        std::vector<float> samples;
        waitUntil([&] {
            samples = sound.current->pull(frames, latency);
            return samples.back() != 0.0f || peak(samples) > 0.0f;
        });
        return samples;
    }
};

} // namespace

TEST(MediaPlayerAudioTest, TheClockFollowsWhatTheSoundDeviceHasPlayed) {
    TonePlayer deck;
    deck.waitForSound();
    deck.pullSound(4800);
    const double start = deck.player.currentTime();
    for (int pull = 0; pull < 4; ++pull) // far faster than real time
        deck.sound.current->pull(4800);
    EXPECT_NEAR(deck.player.currentTime(), start + 0.4, 0.03)
        << "the clock is where the last pull began";
    // The device now says its samples take 0.3 s to be heard: the clock steps back.
    deck.sound.current->pull(4800, 0.3);
    EXPECT_NEAR(deck.player.currentTime(), start + 0.2, 0.03);
}

TEST(MediaPlayerAudioTest, GainAboveOneAmplifiesAndSoundOffIsSilentButPaced) {
    TonePlayer deck;
    deck.waitForSound();
    EXPECT_NEAR(peak(deck.pullSound(4800)), 0.125f, 0.01f) << "ffmpeg's sine tone peaks at 1/8";
    deck.player.setVolume(4.0f);
    EXPECT_NEAR(peak(deck.pullSound(4800)), 0.5f, 0.04f);

    deck.item->setAudioEnabled(false);
    deck.waitForSound();
    EXPECT_EQ(peak(deck.sound.current->pull(4800)), 0.0f);
    const double before = deck.player.currentTime();
    EXPECT_EQ(peak(deck.sound.current->pull(4800)), 0.0f);
    EXPECT_NEAR(deck.player.currentTime(), before + 0.1, 0.03)
        << "the silenced sound still paces the clock";
}

TEST(MediaPlayerAudioTest, PausedPlayersHandOverSilenceAndTakeNothing) {
    TonePlayer deck;
    deck.pullSound(4800);
    deck.player.pause();
    const double paused = deck.player.currentTime();
    EXPECT_EQ(peak(deck.sound.current->pull(4800)), 0.0f);
    EXPECT_DOUBLE_EQ(deck.player.currentTime(), paused);
}

TEST(MediaPlayerAudioTest, TheOutputDeviceIsChosenByIdAndChangedWhilePlaying) {
    TonePlayer deck;
    EXPECT_EQ(deck.sound.openedDeviceIds, std::vector<QByteArray>{QByteArray()})
        << "empty: the system's default output";
    deck.player.setAudioOutputDeviceId("usb-interface");
    EXPECT_EQ(deck.sound.openedDeviceIds.back(), QByteArray("usb-interface"));
    ASSERT_NE(deck.sound.current, nullptr);
    EXPECT_GT(peak(deck.pullSound(4800)), 0.0f);
}

// The real sound output: the machine's output paces the clip when there is one; without one
// (the build machines) the clip plays silently on the host clock.
TEST(MediaPlayerAudioTest, AToneUsesTheRealOutputOrPlaysSilentlyOnTheHostClock) {
    ClipMaker clips;
    MediaPlayer player;
    auto item = std::make_shared<MediaItem>(clips.make(Spec().seconds(1.0).tone()));
    player.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntil([&] { return item->status() == MediaItem::Status::ReadyToPlay; }));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() > 0.3; }));
    EXPECT_EQ(player.isUsingAudioClock(), !QMediaDevices::audioOutputs().isEmpty());
}
