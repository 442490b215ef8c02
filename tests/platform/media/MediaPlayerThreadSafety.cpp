#include "platform/HostClock.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "support/ClipMaker.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A MIDI-like thread starting and stopping the player and a render-like thread taking
// pictures, while the main thread seeks and replaces the item.
TEST(MediaPlayerThreadSafety, StartsPicturesAndSeeksFromSeveralThreadsAtOnce) {
    ClipMaker clips;
    const QString path = clips.make(ClipMaker::Spec().seconds(1.0).tone());
    MediaPlayer player([](const QByteArray&) { return nullptr; });
    player.replaceCurrentItem(std::make_shared<MediaItem>(path));

    std::atomic<bool> isDone{false};
    std::atomic<int> pictures{0};
    std::thread midi([&] {
        for (int i = 0; !isDone; ++i) {
            player.playImmediately(i % 2 ? 1.0 : 0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    std::thread render([&] {
        while (!isDone) {
            const double time = player.itemTimeForHostTime(HostClock::seconds());
            if (const auto frame = player.frameForItemTime(time)) {
                EXPECT_NE(frame->planeData(0), nullptr);
                ++pictures;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (int round = 0; round < 6; ++round) {
        player.seek(0.1 * round, MediaPlayer::SeekTolerance::Zero);
        waitUntil([] { return false; }, 60);
        if (round % 3 == 2)
            player.replaceCurrentItem(std::make_shared<MediaItem>(path));
    }
    // However slow the machine, pictures come and go on while the others work (under
    // ThreadSanitizer on a busy machine the first one may take many seconds).
    const int slowDecoding = 60000;
    EXPECT_TRUE(waitUntil([&] { return pictures > 0; }, slowDecoding));
    isDone = true;
    midi.join();
    render.join();
}
