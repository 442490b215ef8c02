/*
 * Passes stereo frames from a writer to a reader through a ring guarded by one mutex. Only the
 * time after the last frame is stored; the time of the next frame to read follows from it and the
 * fill level, so reading and discarding leave it alone.
 */
#include "platform/media/AudioBuffer.h"

#include <algorithm>
#include <cmath>

AudioBuffer::AudioBuffer(double capacitySeconds)
    : ring_(size_t(capacitySeconds * sampleRate) * channels),
      capacityFrames_(size_t(capacitySeconds * sampleRate)) {}

size_t AudioBuffer::freeFrames() const {
    std::lock_guard lock(mutex_);
    return capacityFrames_ - bufferedFrames_;
}

void AudioBuffer::write(const float* samples, size_t frames, double time) {
    std::lock_guard lock(mutex_);
    // Frames that do not fit are dropped, so callers check freeFrames() first.
    frames = std::min(frames, capacityFrames_ - bufferedFrames_);
    if (bufferedFrames_ == 0)
        endTime_ = time;
    size_t writeFrame = (readFrame_ + bufferedFrames_) % capacityFrames_;
    for (size_t done = 0; done < frames;) {
        // A run stops at the ring's end: with a capacity of 10, writing 5 frames at 8 copies 2,
        // then 3 at the start.
        const size_t run = std::min(frames - done, capacityFrames_ - writeFrame);
        std::copy_n(samples + done * channels, run * channels,
                    ring_.begin() + writeFrame * channels);
        done += run;
        writeFrame = (writeFrame + run) % capacityFrames_;
    }
    bufferedFrames_ += frames;
    endTime_ += double(frames) / sampleRate;
}

void AudioBuffer::clear() {
    std::lock_guard lock(mutex_);
    readFrame_ = 0;
    bufferedFrames_ = 0;
}

double AudioBuffer::readTimeLocked() const {
    // An end time of 2.0 with 24000 frames buffered gives 1.5.
    return endTime_ - double(bufferedFrames_) / sampleRate;
}

size_t AudioBuffer::read(float* out, size_t frames, double discardBefore, double* firstTime) {
    std::lock_guard lock(mutex_);
    discardBeforeLocked(discardBefore);
    *firstTime = readTimeLocked();
    frames = std::min(frames, bufferedFrames_);
    for (size_t done = 0; done < frames;) {
        const size_t run = std::min(frames - done, capacityFrames_ - readFrame_);
        std::copy_n(ring_.begin() + readFrame_ * channels, run * channels, out + done * channels);
        done += run;
        readFrame_ = (readFrame_ + run) % capacityFrames_;
    }
    bufferedFrames_ -= frames;
    return frames;
}

void AudioBuffer::discardBefore(double time) {
    std::lock_guard lock(mutex_);
    discardBeforeLocked(time);
}

void AudioBuffer::discardBeforeLocked(double time) {
    const double late = time - readTimeLocked();
    if (late <= 0)
        return;
    // Rounds up, so a frame that began before the time is dropped: 0.5 frames late skips 1.
    const size_t skip = std::min(bufferedFrames_, size_t(std::ceil(late * sampleRate)));
    readFrame_ = (readFrame_ + skip) % capacityFrames_;
    bufferedFrames_ -= skip;
}
