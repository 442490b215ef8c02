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

// The rows are repacked many samples at a time: widths that leave a rest, and one below a
// single step, come out sample for sample as the planar picture holds them.
TEST(VideoFrameConverterTest, PlanarPicturesBecomeTwoPlanesSampleForSample) {
    for (const bool isWide : {false, true})
        for (const int width : {38, 64, 6}) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(isWide);
            const int height = 10;
            const auto picture = planarPicture(isWide ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P,
                                               width, height, isWide ? 0x3ff : 0xff);
            VideoFrameConverter converter;
            VideoFrame frame;
            ASSERT_TRUE(converter.convert(picture.get(), frame));
            EXPECT_EQ(frame.layout, isWide ? VideoFrameLayout::P010 : VideoFrameLayout::Nv12);
            const int shift = isWide ? 6 : 0;
            const auto at = [&](int plane, int index) {
                return isWide ? int(reinterpret_cast<const uint16_t*>(
                                    frame.planes[plane].data())[index])
                              : int(frame.planes[plane][size_t(index)]);
            };
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(at(0, y * width + x), sampleOf(*picture, 0, x, y, isWide) << shift)
                        << x << "," << y;
            const int chromaWidth = frame.planeWidth(1);
            for (int y = 0; y < frame.planeHeight(1); ++y)
                for (int x = 0; x < chromaWidth; ++x) {
                    const int index = 2 * (y * chromaWidth + x);
                    ASSERT_EQ(at(1, index), sampleOf(*picture, 1, x, y, isWide) << shift);
                    ASSERT_EQ(at(1, index + 1), sampleOf(*picture, 2, x, y, isWide) << shift);
                }
        }
}

} // namespace
