#pragma once

#include "platform/media/YCbCrMatrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How the planes of a decoded picture are laid out. Pictures keep their YCbCr planes (the
// effect shader converts them): 8-bit 4:2:0 as a luma plane and an interleaved CbCr plane
// (NV12), 10-bit 4:2:0 the same with 16-bit samples whose top ten bits carry the value (P010)
// or whose low ten bits carry it, as software decoders write them (P010LowBits: the decoder's
// luma plane is read as it stands), and RGB sources as one RGBA plane.
enum class VideoFrameLayout { Nv12, P010, P010LowBits, Rgba };

// One decoded picture in memory, ready for upload. A plane is either the frame's own (rows
// tightly packed) or read in place from the decoder's picture, which saves the decode thread a
// copy of every picture.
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
    // Empty too for a plane read in place.
    std::vector<uint8_t> planes[2];

    int planeCount() const { return layout == VideoFrameLayout::Rgba ? 1 : 2; }
    static bool hasWideSamples(VideoFrameLayout layout) {
        return layout == VideoFrameLayout::P010 || layout == VideoFrameLayout::P010LowBits;
    }
    int planeWidth(int plane) const { return plane == 0 ? width : (width + 1) / 2; }
    int planeHeight(int plane) const { return plane == 0 ? height : (height + 1) / 2; }
    // Bytes of one pixel of a plane of the layout.
    static int pixelBytes(VideoFrameLayout layout, int plane) {
        const int components = layout == VideoFrameLayout::Rgba ? 4 : plane == 0 ? 1 : 2;
        return components * (hasWideSamples(layout) ? 2 : 1);
    }
    // What a sample read as a fraction of its largest value (as a GL texture of the plane gives
    // it) is multiplied by to give its 8-bit code.
    static float codeScale(VideoFrameLayout layout) {
        switch (layout) {
        case VideoFrameLayout::P010:
            return 65535.0f / 256.0f;
        case VideoFrameLayout::P010LowBits:
            return 65535.0f / 4.0f;
        case VideoFrameLayout::Nv12:
        case VideoFrameLayout::Rgba:
            break;
        }
        return 255.0f;
    }
    int pixelBytes(int plane) const { return pixelBytes(layout, plane); }
    // Bytes of one row of the plane.
    int planeStride(int plane) const { return planeWidth(plane) * pixelBytes(plane); }

    // Where the plane's rows start, and the bytes from the start of one row to the next.
    const uint8_t* planeData(int plane) const {
        return inPlace_[plane].data ? inPlace_[plane].data : planes[plane].data();
    }
    int planeLineBytes(int plane) const {
        return inPlace_[plane].data ? inPlace_[plane].lineBytes : planeStride(plane);
    }

    // Sizes the planes for the layout and picture size (reusing their memory) and lets go of
    // the decoder's picture. The first `inPlaceCount` planes get no memory of their own:
    // readInPlace() points them at the decoder's picture.
    void resize(VideoFrameLayout newLayout, int newWidth, int newHeight, int inPlaceCount = 0) {
        layout = newLayout;
        width = newWidth;
        height = newHeight;
        decodedPicture_.reset();
        for (int plane = 0; plane < 2; ++plane) {
            inPlace_[plane] = {};
            if (plane < inPlaceCount)
                std::vector<uint8_t>().swap(planes[plane]);
            else
                planes[plane].resize(plane < planeCount() ? size_t(planeStride(plane)) *
                                                                size_t(planeHeight(plane))
                                                          : 0);
        }
    }
    // Reads the plane from `data`, rows `lineBytes` apart, which `picture` keeps alive for as
    // long as the frame refers to it (the decoder reuses the memory once it is let go).
    void readInPlace(int plane, const uint8_t* data, int lineBytes,
                     std::shared_ptr<const void> picture) {
        inPlace_[plane] = {data, lineBytes};
        decodedPicture_ = std::move(picture);
    }

private:
    struct InPlacePlane {
        const uint8_t* data = nullptr;
        int lineBytes = 0;
    };
    InPlacePlane inPlace_[2];
    std::shared_ptr<const void> decodedPicture_;
};
