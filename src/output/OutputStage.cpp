/*
 * Draws the final picture in three layers: the composite and the pinned overlay through the corner
 * pin, then the unpinned overlay straight onto the output. Setters store corners and images under
 * a mutex, and present copies them out before it makes any GL call, so a setter never waits for
 * drawing. A version counter tells present when the overlay images must be uploaded again;
 * otherwise their textures are reused from frame to frame.
 */
#include "output/OutputStage.h"

#include "output/CornerPinModifier.h"

#include <QOpenGLFunctions_4_3_Core>

#include <array>

namespace {

// A QTransform as a GLSL mat3, column by column.
std::array<float, 9> columns(const QTransform& t) {
    // QTransform multiplies row vectors from the left, while GLSL usually multiplies column
    // vectors from the right. Storing each row as a column transposes the matrix, so both give the
    // same point.
    return {float(t.m11()), float(t.m12()), float(t.m13()), float(t.m21()), float(t.m22()),
            float(t.m23()), float(t.m31()), float(t.m32()), float(t.m33())};
}

const std::array<float, 9> identityMatrix = columns(QTransform());

} // namespace

OutputStage::OutputStage()
    : pass_({QStringLiteral("vertex_corner_pin.vert"), QStringLiteral("fragment_corner_pin.frag")},
            QStringLiteral("OutputStage")) {}

OutputStage::~OutputStage() = default;

void OutputStage::setCorners(const QuadCorners& corners) {
    std::lock_guard lock(mutex_);
    corners_ = corners;
}

void OutputStage::setOverlays(const QImage& pinned, const QImage& unpinned) {
    std::lock_guard lock(mutex_);
    pinnedImage_ = pinned;
    unpinnedImage_ = unpinned;
    // Counts each assignment, even of equal or null images, so that clearing an overlay also
    // reaches the render thread.
    ++overlayVersion_;
}

void OutputStage::present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint framebuffer,
                          QSize size) {
    QuadCorners corners;
    QImage pinnedImage, unpinnedImage;
    bool hasNewOverlays = false;
    {
        std::lock_guard lock(mutex_);
        corners = corners_;
        // The images are copied only when they changed. A QImage copy shares its pixels, so the
        // lock is held briefly and the conversion and upload happen outside it.
        if (overlayVersion_ != uploadedVersion_) {
            uploadedVersion_ = overlayVersion_;
            pinnedImage = pinnedImage_;
            unpinnedImage = unpinnedImage_;
            hasNewOverlays = true;
        }
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glViewport(0, 0, size.width(), size.height());
    // Uncorrected, the opaque composite covers the whole window: only a pinned picture leaves
    // black around it.
    const bool isPinned = corners != QuadCorners::identity();
    if (isPinned) {
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!prepare(gl))
        return;
    if (hasNewOverlays) {
        upload(gl, pinned_, pinnedImage);
        upload(gl, unpinned_, unpinnedImage);
    }
    // Solved in pixels of this output size, so the same size must go to the shader along with the
    // matrix.
    const auto pin = columns(CornerPinModifier(corners).effectValue(QSizeF(size)));
    gl->glDisable(GL_BLEND);
    draw(gl, composite, true, pin.data(), size);
    gl->glEnable(GL_BLEND);
    // The overlays hold premultiplied colour, so the source is added unscaled: half-transparent
    // white, stored as 0.5, over a background of 0.2 gives 0.5 + 0.5 × 0.2 = 0.6.
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (pinned_.isShown)
        draw(gl, pinned_.texture, false, pin.data(), size);
    // The identity matrix keeps this layer rectangular and in place whatever the corners are.
    if (unpinned_.isShown)
        draw(gl, unpinned_.texture, false, identityMatrix.data(), size);
    gl->glDisable(GL_BLEND);
}

bool OutputStage::drawsCompositeAsItIs() const {
    std::lock_guard lock(mutex_);
    // True when present would add nothing to the composite: no correction and neither overlay.
    return corners_ == QuadCorners::identity() && pinnedImage_.isNull() && unpinnedImage_.isNull();
}

bool OutputStage::prepare(QOpenGLFunctions_4_3_Core* gl) {
    if (pass_.isBuilt())
        return true;
    if (!pass_.prepare(gl))
        return false;
    // Uniform locations belong to the linked program, so they are looked up again after each
    // build.
    pinLocation_ = pass_.uniformLocation(gl, "cornerPin");
    outputSizeLocation_ = pass_.uniformLocation(gl, "outputSize");
    isDrawnPictureLocation_ = pass_.uniformLocation(gl, "isDrawnPicture");
    return true;
}

void OutputStage::upload(QOpenGLFunctions_4_3_Core* gl, Overlay& overlay, const QImage& image) {
    // A null image only hides the overlay; its texture stays for the next image.
    overlay.isShown = !image.isNull();
    if (!overlay.isShown)
        return;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (!overlay.texture)
        gl->glGenTextures(1, &overlay.texture);
    gl->glBindTexture(GL_TEXTURE_2D, overlay.texture);
    // The row length counts pixels, not bytes, and covers any padding at the end of the image's
    // rows. It is set back to 0 below because it is context state that would skew later uploads.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, int(rgba.bytesPerLine() / 4));
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.constBits());
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void OutputStage::draw(QOpenGLFunctions_4_3_Core* gl, GLuint texture, bool isDrawnPicture,
                       const float* pin, QSize size) {
    pass_.use(gl);
    gl->glUniformMatrix3fv(pinLocation_, 1, GL_FALSE, pin);
    gl->glUniform2f(outputSizeLocation_, float(size.width()), float(size.height()));
    gl->glUniform1i(isDrawnPictureLocation_, isDrawnPicture ? 1 : 0);
    pass_.draw(gl, texture);
}

void OutputStage::release(QOpenGLFunctions_4_3_Core* gl) {
    pass_.release(gl);
    for (Overlay* overlay : {&pinned_, &unpinned_}) {
        if (overlay->texture)
            gl->glDeleteTextures(1, &overlay->texture);
        *overlay = {};
    }
    // The images themselves are kept, so after a release the next present sees a newer version and
    // uploads them into fresh textures.
    uploadedVersion_ = 0;
}
