#pragma once

#include "platform/media/VideoFrame.h"

struct AVFrame;
struct SwsContext;

// Turns a decoded FFmpeg picture into the planes the renderer uploads: 8-bit 4:2:0 into NV12,
// 10-bit 4:2:0 into the same two planes with its samples as the decoder wrote them (P010LowBits),
// other deeper YCbCr into P010, RGB sources into RGBA, keeping the picture's range. The common
// formats are rearranged directly, and planes that need no rearranging are read in place from
// the decoded picture (kept referenced by the frame); anything else goes through libswscale.
class VideoFrameConverter {
public:
    VideoFrameConverter() = default;
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter&) = delete;
    VideoFrameConverter& operator=(const VideoFrameConverter&) = delete;

    // Fills `frame` (reusing its memory); false when the picture cannot be converted.
    bool convert(const AVFrame* source, VideoFrame& frame);

private:
    bool readInPlace(const AVFrame* source, VideoFrameLayout layout, int count, VideoFrame& frame);
    bool convertWithScaler(const AVFrame* source, VideoFrame& frame);

    SwsContext* scaler_ = nullptr;
};
