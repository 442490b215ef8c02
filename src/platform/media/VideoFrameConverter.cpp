#include "platform/media/VideoFrameConverter.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

bool isFullRange(const AVFrame* source) {
    switch (source->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return source->color_range == AVCOL_RANGE_JPEG;
    }
}

// The matrix the picture names; an untagged picture is taken as BT.601 up to standard
// definition and BT.709 above, as players commonly guess.
YCbCrMatrix colorMatrixFor(const AVFrame* source) {
    switch (source->colorspace) {
    case AVCOL_SPC_BT709:
        return YCbCrMatrix::bt709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_FCC:
        return YCbCrMatrix::bt601;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return YCbCrMatrix::bt2020;
    default:
        return source->width >= 1280 || source->height > 576 ? YCbCrMatrix::bt709
                                                             : YCbCrMatrix::bt601;
    }
}

VideoFrameLayout layoutFor(const AVPixFmtDescriptor* descriptor) {
    if (descriptor->flags & AV_PIX_FMT_FLAG_RGB || descriptor->nb_components < 3)
        return VideoFrameLayout::Rgba; // RGB, and grey pictures shown as RGB
    return descriptor->comp[0].depth > 8 ? VideoFrameLayout::P010 : VideoFrameLayout::Nv12;
}

AVPixelFormat pixelFormatFor(VideoFrameLayout layout) {
    switch (layout) {
    case VideoFrameLayout::Nv12:
        return AV_PIX_FMT_NV12;
    case VideoFrameLayout::P010:
        return AV_PIX_FMT_P010LE;
    case VideoFrameLayout::Rgba:
        break;
    }
    return AV_PIX_FMT_RGBA;
}

void copyRows(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
              int rows) {
    for (int row = 0; row < rows; ++row)
        std::memcpy(target + size_t(row) * targetStride, source + size_t(row) * sourceStride,
                    size_t(targetStride));
}

// Planar 8-bit Cb and Cr into one interleaved CbCr plane.
void interleave8(const AVFrame* source, VideoFrame& frame) {
    const int width = frame.planeWidth(1);
    uint8_t* target = frame.planes[1].data();
    for (int row = 0; row < frame.planeHeight(1); ++row) {
        const uint8_t* cb = source->data[1] + size_t(row) * source->linesize[1];
        const uint8_t* cr = source->data[2] + size_t(row) * source->linesize[2];
        uint8_t* out = target + size_t(row) * frame.planeStride(1);
        for (int x = 0; x < width; ++x) {
            out[2 * x] = cb[x];
            out[2 * x + 1] = cr[x];
        }
    }
}

// 10-bit samples in the low bits (planar) into the top bits of 16-bit samples (P010).
void widen10(const AVFrame* source, VideoFrame& frame) {
    auto* luma = reinterpret_cast<uint16_t*>(frame.planes[0].data());
    for (int row = 0; row < frame.height; ++row) {
        const auto* in =
            reinterpret_cast<const uint16_t*>(source->data[0] + size_t(row) * source->linesize[0]);
        uint16_t* out = luma + size_t(row) * frame.width;
        for (int x = 0; x < frame.width; ++x)
            out[x] = uint16_t(in[x] << 6);
    }
    auto* chroma = reinterpret_cast<uint16_t*>(frame.planes[1].data());
    const int width = frame.planeWidth(1);
    for (int row = 0; row < frame.planeHeight(1); ++row) {
        const auto* cb =
            reinterpret_cast<const uint16_t*>(source->data[1] + size_t(row) * source->linesize[1]);
        const auto* cr =
            reinterpret_cast<const uint16_t*>(source->data[2] + size_t(row) * source->linesize[2]);
        uint16_t* out = chroma + size_t(row) * width * 2;
        for (int x = 0; x < width; ++x) {
            out[2 * x] = uint16_t(cb[x] << 6);
            out[2 * x + 1] = uint16_t(cr[x] << 6);
        }
    }
}

} // namespace

VideoFrameConverter::~VideoFrameConverter() {
    sws_freeContext(scaler_);
}

bool VideoFrameConverter::convert(const AVFrame* source, VideoFrame& frame) {
    const auto* descriptor = av_pix_fmt_desc_get(AVPixelFormat(source->format));
    if (!descriptor || source->width <= 0 || source->height <= 0)
        return false;
    frame.resize(layoutFor(descriptor), source->width, source->height);
    frame.isVideoRange = frame.layout != VideoFrameLayout::Rgba && !isFullRange(source);
    frame.colorMatrix = colorMatrixFor(source);

    switch (source->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        copyRows(source->data[0], source->linesize[0], frame.planes[0].data(), frame.planeStride(0),
                 frame.height);
        interleave8(source, frame);
        return true;
    case AV_PIX_FMT_NV12:
    case AV_PIX_FMT_P010LE:
        for (int plane = 0; plane < 2; ++plane)
            copyRows(source->data[plane], source->linesize[plane], frame.planes[plane].data(),
                     frame.planeStride(plane), frame.planeHeight(plane));
        return true;
    case AV_PIX_FMT_YUV420P10LE:
        widen10(source, frame);
        return true;
    default:
        return convertWithScaler(source, frame);
    }
}

bool VideoFrameConverter::convertWithScaler(const AVFrame* source, VideoFrame& frame) {
    const AVPixelFormat target = pixelFormatFor(frame.layout);
    scaler_ = sws_getCachedContext(scaler_, source->width, source->height,
                                   AVPixelFormat(source->format), frame.width, frame.height, target,
                                   SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler_)
        return false;
    // Keep the source's range: the range flag travels with the frame and the shader expands it.
    const int fullRange = frame.isVideoRange ? 0 : 1;
    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
    sws_getColorspaceDetails(scaler_, &inverseTable, &sourceRange, &table, &targetRange,
                             &brightness, &contrast, &saturation);
    if (frame.layout != VideoFrameLayout::Rgba)
        sws_setColorspaceDetails(scaler_, inverseTable, fullRange, table, fullRange, brightness,
                                 contrast, saturation);
    uint8_t* planes[4] = {frame.planes[0].data(), frame.planes[1].data(), nullptr, nullptr};
    const int strides[4] = {frame.planeStride(0), frame.planeStride(1), 0, 0};
    return sws_scale(scaler_, source->data, source->linesize, 0, source->height, planes, strides) >
           0;
}
