#include "platform/media/VideoFrameRotator.h"

#include <cstring>

namespace {

// Copies one plane of `width` × `height` samples of `Sample`'s size (source rows `lineBytes`
// apart), turned: a sample at (x, y) lands at the place the turn gives it in the target plane.
template <typename Sample>
void rotatePlane(const uint8_t* sourceBytes, int lineBytes, int width, int height, int turns,
                 uint8_t* targetBytes) {
    auto* target = reinterpret_cast<Sample*>(targetBytes);
    const size_t w = size_t(width), h = size_t(height);
    for (size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Sample*>(sourceBytes + y * size_t(lineBytes));
        for (size_t x = 0; x < w; ++x) {
            switch (turns) {
            case 1: // the target is h wide: (x, y) goes to (h - 1 - y, x)
                target[x * h + (h - 1 - y)] = row[x];
                break;
            case 2:
                target[(h - 1 - y) * w + (w - 1 - x)] = row[x];
                break;
            default: // three turns: (x, y) goes to (y, w - 1 - x)
                target[(w - 1 - x) * h + y] = row[x];
                break;
            }
        }
    }
}

} // namespace

void VideoFrameRotator::rotate(const VideoFrame& source, int clockwiseQuarterTurns,
                               VideoFrame& target) {
    const int turns = clockwiseQuarterTurns & 3;
    const bool isSideways = turns % 2 == 1;
    target.resize(source.layout, isSideways ? source.height : source.width,
                  isSideways ? source.width : source.height);
    target.isVideoRange = source.isVideoRange;
    target.colorMatrix = source.colorMatrix;
    for (int plane = 0; plane < source.planeCount(); ++plane) {
        const uint8_t* from = source.planeData(plane);
        const int lineBytes = source.planeLineBytes(plane);
        uint8_t* to = target.planes[plane].data();
        const int width = source.planeWidth(plane);
        const int height = source.planeHeight(plane);
        if (turns == 0) {
            const size_t rowBytes = size_t(source.planeStride(plane));
            for (int row = 0; row < height; ++row)
                std::memcpy(to + size_t(row) * rowBytes, from + size_t(row) * size_t(lineBytes),
                            rowBytes);
            continue;
        }
        // One sample: a luma value, a CbCr pair, or an RGBA pixel.
        switch (source.pixelBytes(plane)) {
        case 1:
            rotatePlane<uint8_t>(from, lineBytes, width, height, turns, to);
            break;
        case 2:
            rotatePlane<uint16_t>(from, lineBytes, width, height, turns, to);
            break;
        default:
            rotatePlane<uint32_t>(from, lineBytes, width, height, turns, to);
            break;
        }
    }
}
