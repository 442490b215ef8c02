#include "render/VideoRenderer.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/Log.h"
#include "render/EffectProgramCache.h"
#include "render/EffectUniformsBuilder.h"
#include "render/OverlayCompositeProvider.h"
#include "render/SharedRenderObjects.h"
#include "render/TextureSource.h"

#include <QOpenGLFunctions_4_3_Core>

std::unique_ptr<VideoRenderer> VideoRenderer::create(std::shared_ptr<TextureSource> source,
                                                     const Clock& clock) {
    if (SharedRenderObjects::isWarmingUp())
        return std::unique_ptr<VideoRenderer>(new VideoRenderer(std::move(source), clock));
    const auto& shared = SharedRenderObjects::instance();
    if (!shared.isReady()) {
        qCCritical(Log::render).noquote()
            << QStringLiteral("VideoRenderer init failed: %1").arg(shared.statusMessage());
        return nullptr;
    }
    return std::unique_ptr<VideoRenderer>(new VideoRenderer(std::move(source), clock));
}

VideoRenderer::VideoRenderer(std::shared_ptr<TextureSource> source, const Clock& clock)
    : clock_(clock), startTime_(clock.now()), source_(std::move(source)) {}

VideoRenderer::~VideoRenderer() {
    std::vector<GLuint> buffers;
    for (GLuint buffer : uniformBuffers_)
        if (buffer)
            buffers.push_back(buffer);
    if (!buffers.empty())
        GpuGarbage::deleteLater({}, std::move(buffers));
}

QString VideoRenderer::gpuStatusMessage() {
    return SharedRenderObjects::instance().statusMessage();
}

void VideoRenderer::setTextureSource(std::shared_ptr<TextureSource> source) {
    if (source_.load() != source)
        source_ = std::move(source);
}

bool VideoRenderer::prepareGpuResources() {
    if (gl_)
        return true;
    // A renderer made while the warm-up made the shared objects finds out here whether it can
    // draw: without them it draws nothing.
    if (!SharedRenderObjects::instance().isReady())
        return false;
    gl_ = GpuContext::functions();
    if (!gl_)
        return false;
    gl_->glGenVertexArrays(1, &vertexArray_);
    gl_->glGenBuffers(InFlightFrames::slotCount, uniformBuffers_);
    for (GLuint buffer : uniformBuffers_) {
        gl_->glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        gl_->glBufferData(GL_UNIFORM_BUFFER, sizeof(EffectUniforms), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    return true;
}

void VideoRenderer::releaseGpuResources() {
    if (!gl_)
        return;
    inFlight_.clear(gl_);
    gl_->glDeleteVertexArrays(1, &vertexArray_);
    gl_->glDeleteBuffers(InFlightFrames::slotCount, uniformBuffers_);
    vertexArray_ = 0;
    std::fill(std::begin(uniformBuffers_), std::end(uniformBuffers_), 0);
    setUpSource_.reset();
    drawnPicture_.forget();
    gl_ = nullptr;
}

bool VideoRenderer::draw(GLuint framebuffer, QSize targetSize, Repeat repeat, Target target) {
    if (targetSize.width() < 1 || targetSize.height() < 1)
        return false;
    if (!isVisible_.load(std::memory_order_relaxed))
        return false;
    if (!prepareGpuResources())
        return false;
    // A frame that finds no free slot is dropped: the source frames it would have shown and
    // never does are counted by the output that pulls them.
    const auto slot = inFlight_.tryAcquire(gl_);
    if (!slot)
        return false;
    // Strong references for the whole frame: a replaced source or a released manager stays
    // alive until the frame is encoded.
    const auto manager = effectManager_.load().lock();
    if (manager)
        EffectUniformsBuilder::buildUniforms(*manager, effectData_);
    effectData_.time = float(clock_.now() - startTime_);
    const auto source = source_.load();
    DrawnPicture::Recipe recipe{nextFrame(source, targetSize), framebuffer, targetSize, {}, false};
    std::optional<GLuint> overlay;
    if (recipe.frame) {
        describeFrame(*recipe.frame, targetSize);
        if (const auto provider = overlayProvider())
            overlay = provider->compositeTexture(manager, targetSize.width(), targetSize.height());
    }
    recipe.block = effectData_;
    recipe.hasOverlay = overlay.has_value();
    const bool isRepeated = !drawnPicture_.differsFrom(recipe);
    if (isRepeated && (repeat == Repeat::never ||
                       (repeat == Repeat::whenMoving && !DrawnPicture::movesWithTime(recipe)))) {
        inFlight_.release(*slot);
        return false;
    }
    if (!recipe.frame) {
        inFlight_.release(*slot);
        clearToEmpty(framebuffer, target);
        drawnPicture_.remember(std::move(recipe));
        return true;
    }
    encode(*slot, framebuffer, targetSize, *recipe.frame, overlay);
    const GLsync fence = gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl_->glFlush();
    inFlight_.commit(*slot, fence, *recipe.frame);
    drawnPicture_.remember(std::move(recipe));
    return true;
}

bool VideoRenderer::hasNothingToShow() const {
    const auto source = source_.load();
    return !source || source->hasNothingToShow();
}

std::optional<TextureFrame> VideoRenderer::nextFrame(const std::shared_ptr<TextureSource>& source,
                                                     QSize targetSize) {
    if (!source)
        return std::nullopt;
    if (usesCachedFramesOnly_.load(std::memory_order_relaxed)) {
        // Another view pulls the source meanwhile and sets it up with its own context: pulling
        // again later sets it up anew.
        setUpSource_.reset();
        return source->cachedFrame();
    }
    // Only a renderer that pulls frames sets the source up, with its own context.
    if (source != setUpSource_) {
        source->setup(gl_);
        setUpSource_ = source;
    }
    const double hostTime = targetPresentationTime_ > 0 ? targetPresentationTime_ : clock_.now();
    return source->frame(hostTime, QSizeF(targetSize));
}

// A source without a picture leaves the framebuffer transparent, so that the deck adds nothing to
// the composite rather than showing an earlier picture; a window it leaves black, as the
// composite over black would be.
void VideoRenderer::clearToEmpty(GLuint framebuffer, Target target) {
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_->glClearColor(0, 0, 0, target == Target::window ? 1 : 0);
    gl_->glClear(GL_COLOR_BUFFER_BIT);
}

void VideoRenderer::describeFrame(const TextureFrame& frame, QSize targetSize) {
    effectData_.isYCbCr = !frame.hasChroma() ? 0.0f : frame.isVideoRange ? 2.0f : 1.0f;
    const double targetWidth = targetSize.width(), targetHeight = targetSize.height();
    const double frameWidth = frame.size.width(), frameHeight = frame.size.height();
    if (targetWidth <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const double viewAspect = targetWidth / targetHeight;
    const double frameAspect = frameWidth / frameHeight;
    if (frameAspect < viewAspect) {
        effectData_.scaleX = 1;
        effectData_.scaleY = float(frameAspect / viewAspect);
    } else {
        effectData_.scaleX = float(viewAspect / frameAspect);
        effectData_.scaleY = 1;
    }
}

void VideoRenderer::encode(int slot, GLuint framebuffer, QSize targetSize,
                           const TextureFrame& frame, std::optional<GLuint> overlay) {
    const auto& shared = SharedRenderObjects::instance();
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_->glViewport(0, 0, targetSize.width(), targetSize.height());
    // The quad covers the whole target and writes every pixel opaque, blending off: no clear.
    gl_->glDisable(GL_BLEND);
    // The frame may come from another context: the GPU waits for its upload (not this thread).
    if (frame.ready)
        gl_->glWaitSync(frame.ready, 0, GL_TIMEOUT_IGNORED);

    const auto program = shared.effectPrograms()->programFor(
        EffectProgramKey::of(effectData_, frame.hasChroma(), overlay.has_value()));
    gl_->glUseProgram(program->id());
    const LumaWeights weights = lumaWeights(frame.colorMatrix);
    gl_->glUniform2f(program->lumaWeightsLocation(), float(weights.red), float(weights.blue));
    gl_->glUniform1f(program->codeScaleLocation(), frame.codeScale);

    gl_->glActiveTexture(GL_TEXTURE0);
    gl_->glBindTexture(GL_TEXTURE_2D, frame.texture);
    if (frame.hasChroma()) {
        gl_->glActiveTexture(GL_TEXTURE1);
        gl_->glBindTexture(GL_TEXTURE_2D, frame.chromaTexture);
    }
    gl_->glActiveTexture(GL_TEXTURE2);
    gl_->glBindTexture(GL_TEXTURE_2D, overlay.value_or(shared.fallbackOverlayTexture()));
    gl_->glActiveTexture(GL_TEXTURE0);

    gl_->glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniformBuffers_[slot]);
    gl_->glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(EffectUniforms), &effectData_);

    gl_->glBindVertexArray(vertexArray_);
    gl_->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl_->glBindVertexArray(0);
}
