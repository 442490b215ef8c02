#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Decoded sound of one player between the decode thread and the sound device: interleaved
// float samples at a fixed rate in a ring of fixed size, with the item time of the samples.
class AudioBuffer {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    explicit AudioBuffer(double capacitySeconds);

    // Decode side. `time` is the item time of the first of the frames (a frame is one sample
    // per channel); it counts when the buffer was empty, later writes follow on.
    size_t freeFrames() const;
    void write(const float* samples, size_t frames, double time);
    void clear();

    // Device side: skips the frames before `discardBefore`, then copies up to `frames` frames.
    // Returns how many were copied and sets `firstTime` to the item time of the first one.
    size_t read(float* out, size_t frames, double discardBefore, double* firstTime);
    // Drops the frames before the item time (sound that nobody played in time).
    void discardBefore(double time);

private:
    double readTimeLocked() const;
    void discardBeforeLocked(double time);

    mutable std::mutex mutex_;
    std::vector<float> ring_;
    size_t capacityFrames_;
    size_t readFrame_ = 0;
    size_t bufferedFrames_ = 0;
    double endTime_ = 0; // item time just after the last buffered frame
};
