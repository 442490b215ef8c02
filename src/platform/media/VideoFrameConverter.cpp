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

// Two rows of 10-bit samples (in the low bits) into one row of pairs, each moved to the top bits.
void interleaveRow10(const uint16_t* first, const uint16_t* second, uint16_t* out, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 8 <= width; x += 8) {
        const __m128i a =
            _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x)), 6);
        const __m128i b =
            _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x)), 6);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi16(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 8), _mm_unpackhi_epi16(a, b));
    }
#endif
    for (; x < width; ++x) {
        out[2 * x] = uint16_t(first[x] << 6);
        out[2 * x + 1] = uint16_t(second[x] << 6);
    }
}

// A row of 10-bit samples (in the low bits) moved to the top bits of 16-bit samples.
void widenRow10(const uint16_t* in, uint16_t* out, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 8 <= width; x += 8)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + x),
            _mm_slli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), 6));
#endif
    for (; x < width; ++x)
        out[x] = uint16_t(in[x] << 6);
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

// 10-bit samples in the low bits (planar) into the top bits of 16-bit samples (P010).
void widen10(const AVFrame* source, VideoFrame& frame) {
    auto* luma = reinterpret_cast<uint16_t*>(frame.planes[0].data());
    for (int row = 0; row < frame.height; ++row)
        widenRow10(row16(source, 0, row), luma + size_t(row) * size_t(frame.width), frame.width);
    auto* chroma = reinterpret_cast<uint16_t*>(frame.planes[1].data());
    const int width = frame.planeWidth(1);
    for (int row = 0; row < frame.planeHeight(1); ++row)
        interleaveRow10(row16(source, 1, row), row16(source, 2, row),
                        chroma + size_t(row) * size_t(width) * 2, width);
}

} // namespace

VideoFrameConverter::~VideoFrameConverter() {
    sws_freeContext(scaler_);
}

bool VideoFrameConverter::convert(const AVFrame* source, VideoFrame& frame) {
    const auto* descriptor = av_pix_fmt_desc_get(AVPixelFormat(source->format));
    if (!descriptor || source->width <= 0 || source->height <= 0)
        return false;
    const VideoFrameLayout layout = layoutFor(descriptor);
    frame.isVideoRange = layout != VideoFrameLayout::Rgba && !isFullRange(source);
    frame.colorMatrix = colorMatrixFor(source);
    switch (source->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        // The luma plane is uploaded as it stands; the chroma planes are interleaved.
        if (!readInPlace(source, layout, 1, frame)) {
            frame.resize(layout, source->width, source->height);
            copyRows(source->data[0], source->linesize[0], frame.planes[0].data(),
                     frame.planeStride(0), frame.height);
        }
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
    case AV_PIX_FMT_YUV420P10LE:
        frame.resize(layout, source->width, source->height);
        widen10(source, frame);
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
