#include "support/ClockedTextureSource.h"

#include <cmath>

ClockedTextureSource::ClockedTextureSource(VideoFrame picture, double fps, double start)
    : StillTextureSource(picture), picture_(std::move(picture)), fps_(fps), start_(start) {}

std::optional<TextureFrame> ClockedTextureSource::frame(double hostTime, QSizeF outputSize) {
    // Link times carry rounding: a frame due a hair after the refresh counts as due.
    const long current = long(std::floor((hostTime - start_) * fps_ + 1e-6));
    if (current != currentFrame_) {
        currentFrame_ = current;
        ++framesHandedOut_;
        setPicture(picture_);
    }
    return StillTextureSource::frame(hostTime, outputSize);
}
