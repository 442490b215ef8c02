#pragma once

#include "platform/HostClock.h"
#include "render/FramePacer.h"
#include "render/FramebufferTexture.h"
#include "render/OpacityFade.h"

#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class EffectManager;
class OverlayCompositeProvider;
class QOpenGLFunctions_4_3_Core;
class TextureSource;
class VideoRenderer;

// One deck of a player surface: puts a texture source on screen through its own renderer, which
// draws into the deck's own framebuffer at the deck's own pace. The surface's display link calls
// displayLinkFired() for every refresh while the deck is active; the deck draws on that refresh
// only when its pacer says so (a new picture of the source, or a moving one due again), and the
// frame it draws is the one for the time the refresh will be shown. The surface then lays the
// deck's framebuffer over the others at the deck's opacity.
//
// Made and updated on the main thread; displayLinkFired() and the GPU work run on the surface's
// render thread.
class SimplePlayerView {
public:
    // What the deck shows and how; handed over again with every change.
    struct Description {
        std::shared_ptr<TextureSource> textureSource;
        std::weak_ptr<EffectManager> effectManager;
        std::shared_ptr<OverlayCompositeProvider> overlayManager;
        // The deck draws only while active.
        bool isActive = true;
        // Paces at 1/30 s and draws at one pixel per point.
        bool isPreview = false;
        // False: the renderer draws nothing, the last picture stays.
        bool isVisible = true;
        float layerOpacity = 1;
        // Draw the source's cached frame, never pull one (another view pulls this source).
        bool usesCachedFramesOnly = false;
        // A fade the layer opacity is multiplied by (a crossfade), taken at the time each
        // picture is shown, on the clock of the surface.
        OpacityFade opacityFade;
    };

    // Makes the renderer; without one (the GPU cannot render, logged) the deck stays black.
    explicit SimplePlayerView(const Description& description,
                              const Clock& clock = HostClock::shared());
    ~SimplePlayerView();
    SimplePlayerView(const SimplePlayerView&) = delete;
    SimplePlayerView& operator=(const SimplePlayerView&) = delete;

    // --- Main thread ---
    void update(const Description& description);
    VideoRenderer* renderer() const { return renderer_.get(); }
    bool isPreview() const { return isPreview_; }
    bool isActive() const { return isActive_; }
    double minDrawInterval() const { return pacer_.minDrawInterval(); }
    // The deck draws nothing until it is handed over again or a switch of decks shows it: no
    // renderer, a hidden one, no source, or a source with nothing to show. Any thread.
    bool standsStill() const;

    // --- Render thread ---
    // Where a refresh draws the deck: into its own framebuffer, which the surface lays over the
    // others; or, when the deck alone makes the window's picture, straight into the window's
    // framebuffer, where the picture must be drawn again whenever the window is presented.
    struct WindowTarget {
        GLuint framebuffer = 0;
        // Draw even the same picture again (the window's buffer no longer holds it).
        bool mustDraw = false;
    };
    // A refresh of the display link, to be shown at `outputTime`, with the size of the deck's
    // framebuffer. A deck that a switch of decks has put on screen draws even while its description
    // still says it is hidden. True when the deck's picture changed (in the window: was drawn
    // there).
    bool displayLinkFired(QOpenGLFunctions_4_3_Core* gl, double outputTime, QSize targetSize,
                          bool isShownBySwitch = false,
                          std::optional<WindowTarget> window = std::nullopt);
    // Frames of the deck's source that came due and were never shown since the last call, when
    // this deck pulls them (else 0).
    int64_t takeMissedFrames();
    // The deck's opacity in the picture shown at `time` (on the surface's clock).
    float layerOpacityAt(double time) const;
    // The fade of the deck's last description.
    OpacityFade opacityFade() const;
    // The deck's last picture (top row at t = 1); 0 before its first draw.
    GLuint pictureTexture() const { return picture_.texture(); }
    void releaseGpuResources(QOpenGLFunctions_4_3_Core* gl);

private:
    std::unique_ptr<VideoRenderer> renderer_;
    const bool isPreview_;
    FramePacer pacer_;
    std::atomic<bool> isActive_{false};
    mutable std::mutex opacityMutex_;
    float layerOpacity_ = 1;
    OpacityFade opacityFade_;
    FramebufferTexture picture_;
};
