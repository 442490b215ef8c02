/*
 * Turns a QImage into the kind of frame a decoder gives and serves it as a texture. The conversion
 * runs on the CPU in picture(); setPicture() only stores a frame and raises a flag under the
 * mutex, so it needs no GL. The upload itself waits for frame(), which can do it only once setup()
 * has created the uploader. Until an upload succeeds, frame() and cachedFrame() return the earlier
 * texture, or nothing when there was none.
 */
#include "support/StillTextureSource.h"

#include "render/VideoFrameUploader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Y, Cb and Cr of a colour as codes of `bits` bits.
std::array<int, 3> ycbcr(QColor colour, LumaWeights w, bool isVideoRange, int bits) {
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const double y = w.red * r + (1 - w.red - w.blue) * g + w.blue * b;
    // The divisors bring both differences to the range -0.5 to 0.5: pure blue has y = w.blue, so
    // cb is (1 - w.blue) / (2 * (1 - w.blue)) = 0.5.
    const double cb = (b - y) / (2 * (1 - w.blue));
    const double cr = (r - y) / (2 * (1 - w.red));
    // Brings 8-bit codes to the wanted depth: for 10 bits it is 4, so video-range white is (16 +
    // 219) * 4 = 940.
    const double scale = double(1 << (bits - 8));
    const double top = (1 << bits) - 1;
    // The clamp matters at the ends of the full range: cb = 0.5 in 8 bits gives 128 + 127.5 =
    // 255.5, which rounds to 256 and must come back to 255 to fit its sample.
    auto code = [&](double value) { return int(std::clamp(std::lround(value), 0L, long(top))); };
    if (isVideoRange)
        return {code((16 + 219 * y) * scale), code((128 + 224 * cb) * scale),
                code((128 + 224 * cr) * scale)};
    return {code(y * top), code(128 * scale + cb * top), code(128 * scale + cr * top)};
}

template <typename Sample>
void write(VideoFrame& frame, int plane, int index, int value, int shift) {
    // The index counts samples, not bytes, because the plane is cast to the sample type first.
    reinterpret_cast<Sample*>(frame.planes[plane].data())[index] = Sample(value << shift);
}

} // namespace

StillTextureSource::StillTextureSource(VideoFrame picture) : picture_(std::move(picture)) {}

// Defined here, where VideoFrameUploader is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
StillTextureSource::~StillTextureSource() = default;

VideoFrame StillTextureSource::picture(const QImage& image, VideoFrameLayout layout,
                                       bool isVideoRange, YCbCrMatrix matrix) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    VideoFrame frame;
    frame.resize(layout, rgba.width(), rgba.height());
    // An RGBA frame is never marked as video range, even though the parameter is true by default.
    frame.isVideoRange = layout != VideoFrameLayout::Rgba && isVideoRange;
    frame.colorMatrix = matrix;
    if (layout == VideoFrameLayout::Rgba) {
        for (int row = 0; row < rgba.height(); ++row)
            std::memcpy(frame.planes[0].data() + size_t(row) * size_t(frame.planeStride(0)),
                        rgba.constScanLine(row), size_t(frame.planeStride(0)));
        return frame;
    }
    const bool isTenBit = VideoFrame::hasWideSamples(layout);
    const int bits = isTenBit ? 10 : 8;
    // P010 keeps its ten bits at the top of each 16-bit word, so code 940 is stored as 940 << 6 =
    // 60160.
    const int shift = layout == VideoFrameLayout::P010 ? 6 : 0;
    const LumaWeights weights = lumaWeights(matrix);
    auto put = [&](int plane, int index, int value) {
        if (isTenBit)
            write<uint16_t>(frame, plane, index, value, shift);
        else
            write<uint8_t>(frame, plane, index, value, 0);
    };
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            put(0, y * frame.width + x,
                ycbcr(rgba.pixelColor(x, y), weights, isVideoRange, bits)[0]);
    // Chroma of each 2 by 2 block from the block's top-left pixel.
    for (int y = 0; y < frame.planeHeight(1); ++y)
        for (int x = 0; x < frame.planeWidth(1); ++x) {
            const auto codes = ycbcr(rgba.pixelColor(2 * x, 2 * y), weights, isVideoRange, bits);
            // Cb and Cr alternate in plane 1, so the second block of the first row goes to samples
            // 2 and 3.
            const int index = (y * frame.planeWidth(1) + x) * 2;
            put(1, index, codes[1]);
            put(1, index + 1, codes[2]);
        }
    return frame;
}

QImage StillTextureSource::testPattern(QSize size) {
    QImage image(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // The squares are 4 pixels wide: pixel (5, 0) gives 1 + 0, which is odd, so its blue
            // is 40. The max() calls below keep a picture one pixel wide or high from dividing by
            // zero.
            const bool isLight = ((x / 4) + (y / 4)) % 2 == 0;
            image.setPixelColor(x, y,
                                QColor(255 * x / std::max(1, size.width() - 1),
                                       255 * y / std::max(1, size.height() - 1),
                                       isLight ? 220 : 40));
        }
    return image;
}

void StillTextureSource::setPicture(VideoFrame picture) {
    std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
    isPictureNew_ = true;
}

void StillTextureSource::setPreferredFPS(int fps) {
    preferredFPS_ = fps;
    // Raised after the rate is stored, so that a reader who sees the flag also reads the new rate.
    needsFPSUpdate_ = true;
}

void StillTextureSource::setup(QOpenGLFunctions_4_3_Core* gl) {
    ++setupCount_;
    std::lock_guard lock(mutex_);
    if (uploader_)
        uploader_->setFunctions(gl);
    else
        uploader_ = std::make_unique<VideoFrameUploader>(gl);
}

std::optional<TextureFrame> StillTextureSource::frame(double hostTime, QSizeF) {
    ++frameCount_;
    lastHostTime_ = hostTime;
    std::lock_guard lock(mutex_);
    if (isPictureNew_ && uploader_) {
        // The flag falls only after a successful upload; after a failed one the old texture stays
        // and the next frame() tries again.
        if (auto uploaded = uploader_->upload(picture_)) {
            cached_ = std::move(uploaded);
            isPictureNew_ = false;
        }
    }
    return cached_;
}

std::optional<TextureFrame> StillTextureSource::cachedFrame() const {
    ++cachedFrameCount_;
    std::lock_guard lock(mutex_);
    return cached_;
}
