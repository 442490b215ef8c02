/*
 * A renderer draws into the target's framebuffer, read() copies the pixels into a QImage, and
 * PictureMeasure reduces such images to numbers a test can compare. Drawing, reading and
 * destroying the target all use the same GL functions, so their context must be current each time.
 */
#include "support/OffscreenTarget.h"

#include "render/VideoRenderer.h"

#include <QOpenGLFunctions_4_3_Core>

#include <cmath>

OffscreenTarget::OffscreenTarget(QOpenGLFunctions_4_3_Core* gl, QSize size) : gl_(gl) {
    target_.resize(gl, size);
}

OffscreenTarget::~OffscreenTarget() {
    target_.release(gl_);
}

bool OffscreenTarget::draw(VideoRenderer& renderer) {
    const bool isDrawn = renderer.draw(target_.framebuffer(), target_.size());
    gl_->glFinish();
    return isDrawn;
}

QImage OffscreenTarget::read() const {
    QImage picture(target_.size(), QImage::Format_RGBA8888);
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // RGBA bytes make rows of width * 4 bytes, which suits both the pack alignment of 4 and
    // QImage's own row padding.
    gl_->glReadPixels(0, 0, picture.width(), picture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                      picture.bits());
    // OpenGL returns the bottom row first.
    picture.mirror();
    return picture;
}

namespace PictureMeasure {

namespace {

double luma(QRgb pixel) {
    // Rec. 709 weights, which add up to 1: white gives 255, pure green about 182.4.
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

} // namespace

double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // One pixel that differs by 30 in red alone gives 30 / 3 = 10.
    return sum / (3.0 * a.width() * a.height());
}

double meanLuma(const QImage& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += luma(picture.pixel(x, y));
    return sum / (double(picture.width()) * picture.height());
}

double lumaSpread(const QImage& picture) {
    const double mean = meanLuma(picture);
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double d = luma(picture.pixel(x, y)) - mean;
            sum += d * d;
        }
    // A picture half black and half white has mean 127.5 and spread 127.5.
    return std::sqrt(sum / (double(picture.width()) * picture.height()));
}

std::vector<int> rgb(const QImage& picture, int x, int y) {
    const QRgb pixel = picture.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

} // namespace PictureMeasure
