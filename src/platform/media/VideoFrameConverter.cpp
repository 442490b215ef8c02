#include "platform/media/VideoFrameConverter.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

VideoFrameLayout layoutFor(AVPixelFormat format, const AVPixFmtDescriptor* descriptor) {
    if (descriptor->flags & AV_PIX_FMT_FLAG_RGB || descriptor->nb_components < 3)
        return VideoFrameLayout::Rgba; // RGB, and grey pictures shown as RGB
    if (descriptor->comp[0].depth <= 8)
        return VideoFrameLayout::Nv12;
    // 10-bit 4:2:0 as software decoders write it keeps its samples as they stand; other wide
    // pictures are scaled to P010.
    return format == AV_PIX_FMT_YUV420P10LE ? VideoFrameLayout::P010LowBits
                                            : VideoFrameLayout::P010;
}

AVPixelFormat pixelFormatFor(VideoFrameLayout layout) {
    switch (layout) {
    case VideoFrameLayout::Nv12:
        return AV_PIX_FMT_NV12;
    case VideoFrameLayout::P010:
        return AV_PIX_FMT_P010LE;
    case VideoFrameLayout::P010LowBits: // read as the decoder writes it, never scaled to
        return AV_PIX_FMT_NONE;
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

// The repacking below runs for every decoded picture on the decode thread, so its rows go through
// SSE2 sixteen bytes at a time (every x86-64 processor has it), the rest sample by sample.

// Two rows of 8-bit samples into one row of pairs.
void interleaveRow8(const uint8_t* first, const uint8_t* second, uint8_t* out, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 16 <= width; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi8(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 16), _mm_unpackhi_epi8(a, b));
    }
#endif
    for (; x < width; ++x) {
        out[2 * x] = first[x];
        out[2 * x + 1] = second[x];
    }
}

// Two rows of 16-bit samples into one row of pairs.
void interleaveRow16(const uint16_t* first, const uint16_t* second, uint16_t* out, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 8 <= width; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi16(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 8), _mm_unpackhi_epi16(a, b));
    }
#endif
    for (; x < width; ++x) {
        out[2 * x] = first[x];
        out[2 * x + 1] = second[x];
    }
}

const uint16_t* row16(const AVFrame* source, int plane, int row) {
    return reinterpret_cast<const uint16_t*>(source->data[plane] +
                                             size_t(row) * size_t(source->linesize[plane]));
}

// Planar 8-bit Cb and Cr into one interleaved CbCr plane.
void interleave8(const AVFrame* source, VideoFrame& frame) {
    const int width = frame.planeWidth(1);
    uint8_t* target = frame.planes[1].data();
    for (int row = 0; row < frame.planeHeight(1); ++row)
        interleaveRow8(source->data[1] + size_t(row) * size_t(source->linesize[1]),
                       source->data[2] + size_t(row) * size_t(source->linesize[2]),
                       target + size_t(row) * size_t(frame.planeStride(1)), width);
}

// Planar 16-bit Cb and Cr into one interleaved CbCr plane.
void interleave16(const AVFrame* source, VideoFrame& frame) {
    auto* target = reinterpret_cast<uint16_t*>(frame.planes[1].data());
    const int width = frame.planeWidth(1);
    for (int row = 0; row < frame.planeHeight(1); ++row)
        interleaveRow16(row16(source, 1, row), row16(source, 2, row),
                        target + size_t(row) * size_t(width) * 2, width);
}

} // namespace

VideoFrameConverter::~VideoFrameConverter() {
    sws_freeContext(scaler_);
}

bool VideoFrameConverter::convert(const AVFrame* source, VideoFrame& frame) {
    const auto* descriptor = av_pix_fmt_desc_get(AVPixelFormat(source->format));
    if (!descriptor || source->width <= 0 || source->height <= 0)
        return false;
    const VideoFrameLayout layout = layoutFor(AVPixelFormat(source->format), descriptor);
    frame.isVideoRange = layout != VideoFrameLayout::Rgba && !isFullRange(source);
    frame.colorMatrix = colorMatrixFor(source);
    switch (source->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUV420P10LE:
        // The luma plane is uploaded as it stands; the chroma planes are interleaved.
        if (!readInPlace(source, layout, 1, frame)) {
            frame.resize(layout, source->width, source->height);
            copyRows(source->data[0], source->linesize[0], frame.planes[0].data(),
                     frame.planeStride(0), frame.height);
        }
        if (layout == VideoFrameLayout::P010LowBits)
            interleave16(source, frame);
        else
            interleave8(source, frame);
        break;
    case AV_PIX_FMT_NV12:
    case AV_PIX_FMT_P010LE:
        if (!readInPlace(source, layout, 2, frame)) {
            frame.resize(layout, source->width, source->height);
            for (int plane = 0; plane < 2; ++plane)
                copyRows(source->data[plane], source->linesize[plane], frame.planes[plane].data(),
                         frame.planeStride(plane), frame.planeHeight(plane));
        }
        break;
    default:
        frame.resize(layout, source->width, source->height);
        return convertWithScaler(source, frame);
    }
    return true;
}

// Points the frame's first `count` planes at the decoded picture's, which the frame keeps
// referenced; false (and the frame untouched) when the picture's memory cannot be shared.
bool VideoFrameConverter::readInPlace(const AVFrame* source, VideoFrameLayout layout, int count,
                                      VideoFrame& frame) {
    if (!source->buf[0]) // not reference-counted: the decoder may write it again at once
        return false;
    for (int plane = 0; plane < count; ++plane) {
        const int lineBytes = source->linesize[plane];
        if (lineBytes <= 0 || lineBytes % VideoFrame::pixelBytes(layout, plane) != 0)
            return false;
    }
    AVFrame* held = av_frame_clone(source);
    if (!held)
        return false;
    const std::shared_ptr<const void> picture(held, [](const void* picture) {
        auto* frame = static_cast<AVFrame*>(const_cast<void*>(picture));
        av_frame_free(&frame);
    });
    frame.resize(layout, source->width, source->height, count);
    for (int plane = 0; plane < count; ++plane)
        frame.readInPlace(plane, held->data[plane], held->linesize[plane], picture);
    return true;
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
