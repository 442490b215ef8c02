#include "PlaybackFixture.h"

#include <atomic>
#include <thread>

namespace {
using FastPathThreadSafety = PlaybackFixture;
} // namespace

// The MIDI input thread fires the fast path while the main thread arms, plays and stops: the
// locked records are only ever copied whole, and the main thread takes over what was started.
TEST_F(FastPathThreadSafety, FiringWhileTheMainThreadArmsAndPlaysIsSafe) {
    const Song first = addClip(60);
    const Song second = addClip(61);
    std::atomic<bool> isDone{false};
    std::atomic<int> started{0};
    std::thread midiThread([&] {
        while (!isDone.load()) {
            for (const int note : {60, 61})
                if (model().firePrerolledFastPath(note))
                    started.fetch_add(1);
        }
    });
    // Under ThreadSanitizer on a busy machine a clip takes many seconds to open.
    const int slowOpening = 60000;
    for (int round = 0; round < 4; ++round) {
        const Song& song = round % 2 ? second : first;
        model().arming().armSong(song.id);
        EXPECT_TRUE(
            waitUntil([&] { return model().fastPath().snapshot() || model().state().isPlaying(); },
                      slowOpening));
        // The first round takes over a start the MIDI thread made; the others race it.
        if (round == 0) {
            EXPECT_TRUE(waitUntil([&] { return started.load() > 0; }, slowOpening));
        }
        model().triggerNote(song.note);
        ASSERT_TRUE(
            waitUntil([&] { return !model().controller().incomingSong().opening(); }, slowOpening));
        ASSERT_TRUE(model().state().currentSong());
        EXPECT_EQ(model().state().currentSong()->id, song.id);
        model().settings().setGlobalStopNote(round % 2 ? std::optional<int>(60) : std::nullopt);
        model().stopPlayback();
        runPendingTask();
    }
    isDone = true;
    midiThread.join();
    EXPECT_GT(started.load(), 0);
}
