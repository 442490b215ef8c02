/*
 * Runs the camera compute pass without waiting for the GPU. After configure() has fetched the
 * kernel, each process() call first collects finished passes, then uploads the picture if it is
 * new, encodes a pass into a ring slot and submits it. What it returns is an output finished
 * earlier, so the picture lags behind the frame passed in. The parameters are the only state under
 * the lock; the GL objects belong to the thread whose context is current.
 */
#include "sources/CameraOverlayTextureSource.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/Log.h"
#include "platform/ShaderProgram.h"
#include "render/RgbaTexture.h"
#include "sources/OverlayKernels.h"
#include "sources/OverlaySize.h"

#include <QOpenGLFunctions_4_3_Core>

// GL names can only be deleted with a context current. Without one they are handed to GpuGarbage,
// leaving out names that were never created; glDelete* itself ignores 0.
CameraOverlayTextureSource::~CameraOverlayTextureSource() {
    if (auto* gl = GpuContext::functions()) {
        gl->glDeleteTextures(1, &cameraTexture_);
        gl->glDeleteBuffers(1, &uniformBuffer_);
        return;
    }
    GpuGarbage::deleteLater(
        cameraTexture_ ? std::vector<GLuint>{cameraTexture_} : std::vector<GLuint>{},
        uniformBuffer_ ? std::vector<GLuint>{uniformBuffer_} : std::vector<GLuint>{});
}

void CameraOverlayTextureSource::configure(QOpenGLFunctions_4_3_Core* gl) {
    if (isConfigured_)
        return;
    // Set before the lookup, so a missing kernel is logged once and not searched for again.
    isConfigured_ = true;
    kernel_ = OverlayKernels::kernel(gl, QStringLiteral("overlay_cameraProcess"));
    if (!kernel_.isFound)
        qCCritical(Log::render)
            << "[CameraOverlayTextureSource] Failed to find overlay_cameraProcess kernel";
}

void CameraOverlayTextureSource::setParams(const CameraProcessParams& params) {
    std::lock_guard lock(paramsLock_);
    params_ = params;
}

// Returns a copy taken under the lock, so a pass never mixes values of two setParams() calls.
CameraProcessParams CameraOverlayTextureSource::params() const {
    std::lock_guard lock(paramsLock_);
    return params_;
}

std::optional<GLuint> CameraOverlayTextureSource::process(QOpenGLFunctions_4_3_Core* gl,
                                                          const CameraFrame& frame, QSizeF wanted) {
    if (!kernel_.program || !frame.picture || frame.picture->isNull())
        return std::nullopt;
    // Must come before the busy check: with one pass allowed in flight, a finished but uncollected
    // one would keep the ring busy.
    ring_.collectFinished(gl);
    if (ring_.isBusy())
        return ring_.completed();
    const QSize size = OverlaySize::pixels(OverlaySize::capped(wanted, maxRenderWidth));
    ring_.ensureSize(gl, size);
    const GLuint output = ring_.takeSlot();
    // Filled before encode(), which copies this member into the uniform buffer.
    uniforms_ = {params(), float(size.width()), float(size.height())};
    upload(gl, frame);
    encode(gl, output, size);
    ring_.submit(gl, output);
    return ring_.completed();
}

// Needs a picture with 4 bytes per pixel in RGBA order. The texture is made anew only when the
// picture size changes; otherwise its storage is reused.
void CameraOverlayTextureSource::upload(QOpenGLFunctions_4_3_Core* gl, const CameraFrame& frame) {
    if (frame.serial == uploadedSerial_ && cameraTexture_)
        return;
    const QImage& picture = *frame.picture;
    if (!cameraTexture_ || cameraSize_ != picture.size()) {
        gl->glDeleteTextures(1, &cameraTexture_);
        cameraTexture_ = RgbaTexture::make(gl, picture.size());
        cameraSize_ = picture.size();
    }
    gl->glBindTexture(GL_TEXTURE_2D, cameraTexture_);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length counts pixels, not bytes: 5120 bytes per line make 1280. It is context state,
    // so it goes back to 0 below, or later uploads would be read with this stride.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(picture.bytesPerLine() / 4));
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width(), picture.height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, picture.constBits());
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    uploadedSerial_ = frame.serial;
}

// Relies on process() having checked the kernel's program and on upload() having filled
// cameraTexture_.
void CameraOverlayTextureSource::encode(QOpenGLFunctions_4_3_Core* gl, GLuint output, QSize size) {
    if (!uniformBuffer_)
        gl->glGenBuffers(1, &uniformBuffer_);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    // The struct is copied byte for byte, so its layout must match the uniform block the kernel
    // reads at binding 0.
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof(CameraProcessUniforms), &uniforms_, GL_STREAM_DRAW);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);

    gl->glUseProgram(kernel_.program->id());
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniformBuffer_);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, cameraTexture_);
    OverlayKernels::writeImage(gl, kernel_, output, size);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gl->glUseProgram(0);
}
