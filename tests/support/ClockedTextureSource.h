#pragma once

#include "support/StillTextureSource.h"

#include <atomic>

// A source that stands for a clip playing at `fps` frames per second from the host time
// `start`: frame n is current from start + n / fps on. Asked for the picture of a host time, it
// hands out a new picture when another of the clip's frames has become current since it was
// last asked, and the picture it handed out before otherwise, as a video source does. It counts
// the clip's frames it handed out.
class ClockedTextureSource : public StillTextureSource {
public:
    ClockedTextureSource(VideoFrame picture, double fps, double start);

    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override;

    // The clip's frames handed out so far, each once.
    int framesHandedOut() const { return framesHandedOut_; }

private:
    const VideoFrame picture_;
    const double fps_;
    const double start_;
    long currentFrame_ = -1;
    std::atomic<int> framesHandedOut_{0};
};
