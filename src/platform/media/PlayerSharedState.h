#pragma once

#include "platform/media/AudioBuffer.h"
#include "platform/media/FrameQueue.h"
#include "platform/media/MediaClock.h"

#include <atomic>

// What a player shares with the decode thread of its item and with the threads that read
// pictures and sound: the clock, the decoded pictures and the decoded sound.
struct PlayerSharedState {
    MediaClock clock;
    FrameQueue frames{6};
    AudioBuffer audio{1.0};
    // A play that waits for pictures: the rate to start at once the first one is decoded
    // (0: none waiting).
    std::atomic<double> pendingRate{0};
    // True while a sound output moves the clock to what is heard; the decode thread then never
    // holds the clock back for a late picture.
    std::atomic<bool> isClockPacedBySound{false};
};
