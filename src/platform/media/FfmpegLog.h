#pragma once

// Sends FFmpeg's own messages (warnings about damaged data and the like) to the "playback" log
// at debug level instead of the standard error stream. What the performer needs to know comes
// through an item's error text.
namespace FfmpegLog {

// Safe to call any number of times from any thread.
void install();

} // namespace FfmpegLog
