#pragma once

// Work that may take every core for a while in the background (an optimised copy's encoding)
// runs at a lower scheduling priority than the main thread and the playback threads: the
// interface and the stage output keep their share of the processor while it runs, and it takes
// whatever is left.
namespace BackgroundPriority {

// The nice value given to background work.
inline constexpr int niceValue = 10;

// Lowers the calling thread's priority to niceValue. Threads it starts afterwards (an encoder's
// own pool) begin with the same priority. False when the system refused.
bool lowerCurrentThread();

} // namespace BackgroundPriority
