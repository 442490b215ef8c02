#pragma once

#include "platform/media/YCbCrMatrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How the planes of a decoded picture are laid out. Pictures keep their YCbCr planes (the
// effect shader converts them): 8-bit 4:2:0 as a luma plane and an interleaved CbCr plane
// (NV12), 10-bit 4:2:0 the same with 16-bit samples whose top ten bits carry the value (P010),
// and RGB sources as one RGBA plane.
enum class VideoFrameLayout { Nv12, P010, Rgba };

// One decoded picture in memory, ready for upload. Rows are tightly packed.
struct VideoFrame {
    VideoFrameLayout layout = VideoFrameLayout::Nv12;
    int width = 0;
    int height = 0;
    // YCbCr values use the video (limited) range rather than the full range; false for RGBA.
    bool isVideoRange = true;
    // The matrix of the YCbCr values; unused for RGBA.
    YCbCrMatrix colorMatrix = YCbCrMatrix::bt709;
    // Item time of the picture and how long it stays on screen, in seconds.
    double time = 0;
    double duration = 0;
    // Numbers the pictures a player queues, so a recycled frame is never taken for the old one.
    uint64_t serial = 0;
    // Plane 0: luma, or RGBA. Plane 1: interleaved CbCr at half width and height; empty for RGBA.
    std::vector<uint8_t> planes[2];

    int planeCount() const { return layout == VideoFrameLayout::Rgba ? 1 : 2; }
    int bytesPerSample() const { return layout == VideoFrameLayout::P010 ? 2 : 1; }
    int planeWidth(int plane) const { return plane == 0 ? width : (width + 1) / 2; }
    int planeHeight(int plane) const { return plane == 0 ? height : (height + 1) / 2; }
    // Bytes of one row of the plane.
    int planeStride(int plane) const {
        const int components = layout == VideoFrameLayout::Rgba ? 4 : plane == 0 ? 1 : 2;
        return planeWidth(plane) * components * bytesPerSample();
    }
    // Sizes the planes for the layout and picture size (reusing their memory).
    void resize(VideoFrameLayout newLayout, int newWidth, int newHeight) {
        layout = newLayout;
        width = newWidth;
        height = newHeight;
        for (int plane = 0; plane < 2; ++plane)
            planes[plane].resize(
                plane < planeCount() ? size_t(planeStride(plane)) * size_t(planeHeight(plane)) : 0);
    }
};
