#include "render/SimplePlayerView.h"

#include "platform/Log.h"
#include "render/TextureSource.h"
#include "render/VideoRenderer.h"

SimplePlayerView::SimplePlayerView(const Description& description, const Clock& clock)
    : renderer_(VideoRenderer::create(description.textureSource, clock)),
      isPreview_(description.isPreview) {
    if (!renderer_) {
        qCCritical(Log::render).noquote()
            << QStringLiteral("SimplePlayerView could not create VideoRenderer — showing inert "
                              "OpenGL view");
    } else {
        renderer_->setEffectManager(description.effectManager);
        renderer_->setUsesCachedFramesOnly(description.usesCachedFramesOnly);
    }
    const int preferredFPS =
        description.textureSource ? description.textureSource->preferredFPS() : 0;
    pacer_.setMinDrawInterval(FramePacer::intervalFor(isPreview_, preferredFPS));
    update(description);
}

SimplePlayerView::~SimplePlayerView() = default;

void SimplePlayerView::update(const Description& description) {
    if (renderer_) {
        if (description.textureSource != renderer_->textureSource())
            renderer_->setTextureSource(description.textureSource);
        renderer_->setIsVisible(description.isVisible);
        renderer_->setUsesCachedFramesOnly(description.usesCachedFramesOnly);
        // The overlays may be linked after the deck was made.
        renderer_->setOverlayProvider(description.overlayManager);
    }
    // A preview always paces at 1/30 s. Otherwise the interval follows the source's rate when
    // the source says it changed, and while it is 0 (a new source may want less than every
    // refresh).
    const auto& source = description.textureSource;
    if (isPreview_) {
        pacer_.setMinDrawInterval(FramePacer::intervalFor(true, 0));
    } else if (source && (source->needsFPSUpdate() || pacer_.minDrawInterval() == 0)) {
        pacer_.setMinDrawInterval(FramePacer::intervalFor(false, source->preferredFPS()));
        source->setNeedsFPSUpdate(false);
    }
    isActive_ = description.isActive;
    // The opacity last: a refresh that lays the deck at its new opacity finds it drawing already.
    std::lock_guard lock(opacityMutex_);
    layerOpacity_ = description.layerOpacity;
    opacityFade_ = description.opacityFade;
}

bool SimplePlayerView::standsStill() const {
    return !renderer_ || !renderer_->isVisible() || renderer_->hasNothingToShow();
}

bool SimplePlayerView::displayLinkFired(QOpenGLFunctions_4_3_Core* gl, double outputTime,
                                        QSize targetSize, bool isShownBySwitch,
                                        std::optional<WindowTarget> window) {
    if (!renderer_)
        return false;
    // A preview looks at its source every 1/30 s, whether or not the picture changed then.
    const bool isDue = pacer_.isIntervalDue(outputTime);
    if (isPreview_) {
        if (!isDue)
            return false;
        pacer_.didDraw(outputTime);
    }
    // The main thread's next description shows the deck too, once it has taken the switch over.
    if (isShownBySwitch)
        renderer_->setIsVisible(true);
    renderer_->setTargetPresentationTime(outputTime);
    const auto repeat = window && window->mustDraw ? VideoRenderer::Repeat::always
                        : isDue                    ? VideoRenderer::Repeat::whenMoving
                                                   : VideoRenderer::Repeat::never;
    bool isDrawn = false;
    if (window) {
        isDrawn =
            renderer_->draw(window->framebuffer, targetSize, repeat, VideoRenderer::Target::window);
    } else if (targetSize.isEmpty() || !picture_.resize(gl, targetSize)) {
        renderer_->draw(0, QSize()); // draws nothing
    } else {
        // A picture drawn into the window meanwhile is not in the deck's framebuffer: drawn again.
        isDrawn = renderer_->draw(picture_.framebuffer(), picture_.size(), repeat);
    }
    if (isDrawn)
        pacer_.didDraw(outputTime);
    return isDrawn;
}

int64_t SimplePlayerView::takeMissedFrames() {
    if (!renderer_ || renderer_->usesCachedFramesOnly())
        return 0;
    const auto source = renderer_->textureSource();
    return source ? source->takeMissedFrames() : 0;
}

float SimplePlayerView::layerOpacityAt(double time) const {
    std::lock_guard lock(opacityMutex_);
    return layerOpacity_ * float(opacityFade_.at(time));
}

OpacityFade SimplePlayerView::opacityFade() const {
    std::lock_guard lock(opacityMutex_);
    return opacityFade_;
}

void SimplePlayerView::releaseGpuResources(QOpenGLFunctions_4_3_Core* gl) {
    if (renderer_)
        renderer_->releaseGpuResources();
    picture_.release(gl);
}
