#include "platform/media/VideoFrameConverter.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// A planar 4:2:0 picture whose every sample tells where it is: (plane, x, y) into its bits.
std::unique_ptr<AVFrame, FrameFree> planarPicture(AVPixelFormat format, int width, int height,
                                                  int mask) {
    std::unique_ptr<AVFrame, FrameFree> picture(av_frame_alloc());
    picture->format = format;
    picture->width = width;
    picture->height = height;
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    const bool isWide = format == AV_PIX_FMT_YUV420P10LE;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? width : (width + 1) / 2;
        const int h = plane == 0 ? height : (height + 1) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int value = (plane * 97 + x * 7 + y * 13) & mask;
                uint8_t* row = picture->data[plane] + size_t(y) * size_t(picture->linesize[plane]);
                if (isWide)
                    reinterpret_cast<uint16_t*>(row)[x] = uint16_t(value);
                else
                    row[x] = uint8_t(value);
            }
    }
    return picture;
}

int sampleOf(const AVFrame& picture, int plane, int x, int y, bool isWide) {
    const uint8_t* row = picture.data[plane] + size_t(y) * size_t(picture.linesize[plane]);
    return isWide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x];
}

// The sample at (x, y) of a converted frame's plane, counted in samples (a CbCr pair is two).
int sampleAt(const VideoFrame& frame, int plane, int x, int y, bool isWide) {
    const uint8_t* row = frame.planeData(plane) + size_t(y) * size_t(frame.planeLineBytes(plane));
    return isWide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x];
}

// The rows are repacked many samples at a time: widths that leave a rest, and one below a
// single step, come out sample for sample as the planar picture holds them.
TEST(VideoFrameConverterTest, PlanarPicturesBecomeTwoPlanesSampleForSample) {
    for (const bool isWide : {false, true})
        for (const int width : {38, 64, 6}) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(isWide);
            const int height = 10;
            auto picture = planarPicture(isWide ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P,
                                               width, height, isWide ? 0x3ff : 0xff);
            VideoFrameConverter converter;
            VideoFrame frame;
            ASSERT_TRUE(converter.convert(picture.get(), frame));
            EXPECT_EQ(frame.layout, isWide ? VideoFrameLayout::P010LowBits : VideoFrameLayout::Nv12);
            // The picture may be let go once converted: what the frame reads stays.
            const auto kept = planarPicture(isWide ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P,
                                            width, height, isWide ? 0x3ff : 0xff);
            picture.reset();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(sampleAt(frame, 0, x, y, isWide),
                              sampleOf(*kept, 0, x, y, isWide))
                        << x << "," << y;
            for (int y = 0; y < frame.planeHeight(1); ++y)
                for (int x = 0; x < frame.planeWidth(1); ++x) {
                    ASSERT_EQ(sampleAt(frame, 1, 2 * x, y, isWide),
                              sampleOf(*kept, 1, x, y, isWide));
                    ASSERT_EQ(sampleAt(frame, 1, 2 * x + 1, y, isWide),
                              sampleOf(*kept, 2, x, y, isWide));
                }
        }
}

// A decoded picture's luma is read where the decoder left it, 8-bit or 10-bit, kept referenced
// while the frame refers to it and let go when the frame takes the next picture; a picture the
// decoder does not reference-count (it may write it again at once) is copied.
TEST(VideoFrameConverterTest, TheLumaIsReadInPlaceOnlyFromReferenceCountedPictures) {
    for (const bool isWide : {false, true}) {
        SCOPED_TRACE(isWide);
        const AVPixelFormat format = isWide ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
        const int mask = isWide ? 0x3ff : 0xff;
        VideoFrameConverter converter;
        VideoFrame frame;
        const auto first = planarPicture(format, 40, 8, mask);
        ASSERT_TRUE(converter.convert(first.get(), frame));
        EXPECT_EQ(frame.planeData(0), first->data[0]);
        EXPECT_EQ(frame.planeLineBytes(0), first->linesize[0]);
        EXPECT_EQ(av_buffer_get_ref_count(first->buf[0]), 2);

        const auto second = planarPicture(format, 40, 8, mask);
        ASSERT_TRUE(converter.convert(second.get(), frame));
        EXPECT_EQ(av_buffer_get_ref_count(first->buf[0]), 1);

        // The same picture in memory of its own, not reference-counted.
        std::unique_ptr<AVFrame, FrameFree> unowned(av_frame_alloc());
        av_frame_copy_props(unowned.get(), second.get());
        unowned->format = second->format;
        unowned->width = second->width;
        unowned->height = second->height;
        for (int plane = 0; plane < 3; ++plane) {
            unowned->data[plane] = second->data[plane];
            unowned->linesize[plane] = second->linesize[plane];
        }
        ASSERT_TRUE(converter.convert(unowned.get(), frame));
        EXPECT_EQ(av_buffer_get_ref_count(second->buf[0]), 1);
        const int before = sampleAt(frame, 0, 3, 2, isWide);
        second->data[0][2 * second->linesize[0] + 3 * frame.pixelBytes(0)] ^= 0xff;
        EXPECT_EQ(sampleAt(frame, 0, 3, 2, isWide), before);
        EXPECT_EQ(frame.planeLineBytes(0), frame.planeStride(0));
    }
}

} // namespace
