#pragma once

#include <QString>

#include <atomic>
#include <vector>

// Reads the sound track of a video file as one mono signal of 44,100 samples a second, each a
// signed 16-bit value divided by 32767 (so -32768 becomes slightly less than -1; nothing is
// clamped). FFmpeg mixes the channels down and converts the rate.
//
// Runs on any thread and never fails: a file that cannot be opened, has no sound or cannot be
// decoded gives an empty signal; a read that fails part of the way gives what was read before.
class MonoSampleReader {
public:
    static constexpr int sampleRate = 44100;

    // `duration` is the length the caller knows, in seconds: the reader reserves room for it and
    // reads at most one second more (a file is never read beyond what it claimed). A length
    // outside isAnalysableMediaDuration() reads nothing. `cancel` is looked at before each
    // packet; once it is set the result is empty.
    static std::vector<float> read(const QString& path, double duration,
                                   const std::atomic<bool>& cancel);
};
