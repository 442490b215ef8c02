/*
 * Draws the small camera preview on a timer, with a GL context and offscreen surface of its own.
 * create() sets these up and hands them over while the context is current, because the constructor
 * configures the pass with it. Each tick then takes the newest camera frame, runs the pass, reads
 * the result back into a QImage and signals the change. The context is current only during that
 * work and is released afterwards.
 */
#include "sources/CameraPreviewRenderer.h"

#include "platform/CameraCapture.h"
#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "render/CameraOverlayEffect.h"
#include "sources/CameraOverlayTextureSource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>

namespace {

// Read anew for every frame, so a change to the effect shows from the next pass on. The order must
// follow the fields of CameraProcessParams.
CameraProcessParams previewParams(const CameraOverlayEffect& effect) {
    return {effect.mode(),   effect.threshold(), effect.opacity(),
            effect.param1(), effect.param2(),    effect.flipHorizontal()};
}

// The texture's picture; the passes keep the top row first.
QImage readBack(QOpenGLFunctions_4_3_Core* gl, GLuint texture) {
    // Needs the context current. The size is asked of the texture because the pass picks its own
    // output size, which may differ from the preview's.
    GLint width = 0, height = 0;
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Waits until the GPU has the texture ready and copies it, so the image stays valid when the
    // ring reuses the texture. Rows of 4-byte pixels match QImage's lines, hence no padding to
    // skip.
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return picture;
}

} // namespace

std::unique_ptr<CameraPreviewRenderer> CameraPreviewRenderer::create(CameraCapture& capture,
                                                                     CameraOverlayEffect& effect) {
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(GpuContext::renderFormat());
    surface->create();
    auto context = GpuContext::createRenderContext();
    // The order matters: a context has to be current before its functions can be fetched. On
    // failure the unique pointers release whatever was made.
    if (!context || !context->makeCurrent(surface.get()) || !GpuContext::functions()) {
        qCCritical(Log::cameraPreview) << "init: failed to create commandQueue or library";
        return nullptr;
    }
    std::unique_ptr<CameraPreviewRenderer> made(
        new CameraPreviewRenderer(capture, effect, std::move(context), std::move(surface)));
    qCInfo(Log::cameraPreview) << "init: renderer created successfully";
    return made;
}

CameraPreviewRenderer::CameraPreviewRenderer(CameraCapture& capture, CameraOverlayEffect& effect,
                                             std::unique_ptr<QOpenGLContext> context,
                                             std::unique_ptr<QOffscreenSurface> surface)
    : capture_(capture), effect_(effect), context_(std::move(context)),
      surface_(std::move(surface)), pass_(std::make_unique<CameraOverlayTextureSource>()) {
    pass_->configure(GpuContext::functions());
    context_->doneCurrent();
    // Integer division gives 66 ms, slightly more than 15 frames a second. The timer does not run
    // until startRendering().
    timer_.setInterval(1000 / 15);
    connect(&timer_, &QTimer::timeout, this, &CameraPreviewRenderer::tick);
}

CameraPreviewRenderer::~CameraPreviewRenderer() {
    // The pass's GPU objects go with the context current.
    context_->makeCurrent(surface_.get());
    // Done by hand because members are destroyed only after this body, when the context is no
    // longer current. The pass would then have to leave its objects to GpuGarbage.
    pass_.reset();
    context_->doneCurrent();
}

void CameraPreviewRenderer::startRendering() {
    // Both are checked because the flag can be off while the timer still runs until its next tick;
    // starting again then sets the flag and restarts the interval.
    if (isRunning_ && timer_.isActive())
        return;
    isRunning_ = true;
    timer_.start();
    qCInfo(Log::cameraPreview) << "startRendering: 15fps timer started";
}

// The timer is stopped here, on the first tick that finds the flag off, and that tick draws
// nothing.
void CameraPreviewRenderer::tick() {
    if (!isRunning_) {
        timer_.stop();
        return;
    }
    renderFrame();
}

void CameraPreviewRenderer::renderFrame() {
    ++frameCount_;
    // True for counts 1, 61, 121 and so on, about every 4 seconds, to keep the log short.
    const bool isLogged = frameCount_ % 60 == 1;
    const std::optional<CameraFrame> frame = capture_.latestFrame();
    // Without a frame the last preview image stays and no signal is sent.
    if (!frame) {
        if (isLogged)
            qCCritical(Log::cameraPreview).noquote()
                << QStringLiteral("renderFrame[%1]: no camera texture").arg(frameCount_);
        return;
    }
    pass_->setParams(previewParams(effect_));
    context_->makeCurrent(surface_.get());
    auto* gl = GpuContext::functions();
    // The pass returns an earlier finished output, so the first tick normally has none and falls
    // back to the camera picture, which keeps its own size.
    const auto processed = pass_->process(gl, *frame, QSizeF(previewWidth, previewHeight));
    // Without a finished output yet (or without the pass) the raw camera picture is shown.
    QImage picture = processed ? readBack(gl, *processed) : *frame->picture;
    context_->doneCurrent();
    // Replaced before the signal, so that slots read the new image.
    previewImage_ = std::move(picture);
    if (isLogged)
        qCInfo(Log::cameraPreview).noquote()
            << QStringLiteral("renderFrame[%1]: rendered %2×%3 → image %4×%5")
                   .arg(frameCount_)
                   .arg(previewImage_.width())
                   .arg(previewImage_.height())
                   .arg(previewWidth)
                   .arg(previewHeight);
    Q_EMIT previewImageChanged();
}
