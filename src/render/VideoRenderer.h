#pragma once

#include "platform/HostClock.h"
#include "render/DrawnPicture.h"
#include "render/EffectUniforms.h"
#include "render/InFlightFrames.h"

#include <QSize>
#include <QString>
#include <qopengl.h>

#include <atomic>
#include <memory>
#include <mutex>

class EffectManager;
class OverlayCompositeProvider;
class QOpenGLFunctions_4_3_Core;
class TextureSource;

// Draws the frames of one player view: each time the view's display link asks for a frame it
// takes one of three in-flight slots (a frame that finds none is dropped), builds
// the effect block, takes a frame from its texture source and draws one full-target quad with
// the effect shader into the deck's framebuffer (or the window), reading the frame's planes, the
// overlay composite and the block. Every renderer shares the process's effect shader and
// fallback overlay texture (SharedRenderObjects).
//
// Made, set up and given its managers on the main thread; draw() runs on the view's render
// thread with its context current. Values the two threads share are read and written whole.
class VideoRenderer {
public:
    // Whether a draw that would give the same picture as the last one draws it again.
    enum class Repeat {
        always,
        // Only while the picture moves with time alone (an effect is on, the overlays show).
        whenMoving,
        never,
    };

    // Main thread. None when the GPU cannot render; the reason is logged.
    static std::unique_ptr<VideoRenderer> create(std::shared_ptr<TextureSource> source,
                                                 const Clock& clock = HostClock::shared());
    // Main thread. GPU objects not released on the render thread are left to GpuGarbage.
    ~VideoRenderer();
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    // "OpenGL is ready." when the shared GPU objects exist, else the first that is missing.
    // Main thread (or a thread with a render context current).
    static QString gpuStatusMessage();

    // --- Main thread ---
    // Replaces the source; the same source again changes nothing. The render thread sets a new
    // source up before it first pulls a frame from it.
    void setTextureSource(std::shared_ptr<TextureSource> source);
    std::shared_ptr<TextureSource> textureSource() const { return source_.load(); }
    // No source, or one with nothing to show: the renderer draws only empty pictures. Any thread.
    bool hasNothingToShow() const;
    void setEffectManager(std::weak_ptr<EffectManager> manager) { effectManager_ = manager; }
    void setOverlayProvider(std::shared_ptr<OverlayCompositeProvider> provider) {
        std::lock_guard lock(overlayMutex_);
        overlayProvider_ = std::move(provider);
    }
    std::shared_ptr<OverlayCompositeProvider> overlayProvider() const {
        std::lock_guard lock(overlayMutex_);
        return overlayProvider_;
    }
    // False: draw nothing.
    void setIsVisible(bool isVisible) { isVisible_ = isVisible; }
    bool isVisible() const { return isVisible_; }
    // True: never pull frames from the source, draw its cached frame (another view pulls it).
    void setUsesCachedFramesOnly(bool isCachedOnly) { usesCachedFramesOnly_ = isCachedOnly; }
    bool usesCachedFramesOnly() const { return usesCachedFramesOnly_; }

    // --- Render thread ---
    // The host time at which the next frame will be shown; 0 for "now".
    void setTargetPresentationTime(double seconds) { targetPresentationTime_ = seconds; }
    // What the renderer draws into: its deck's own framebuffer, which the surface lays over the
    // others, or the window itself when the deck alone makes the picture.
    enum class Target { deckFramebuffer, window };

    // Draws the next frame into the framebuffer of the given pixel size. A frame
    // that is not drawn (dropped, invisible, or the same picture again where `repeat` says so)
    // leaves the framebuffer as it was; a source with no picture to show leaves it empty
    // (transparent in a deck's framebuffer, black in a window). True when the framebuffer took a
    // new picture.
    bool draw(GLuint framebuffer, QSize targetSize, Repeat repeat = Repeat::always,
              Target target = Target::deckFramebuffer);
    // Deletes the renderer's GPU objects, with the context it drew with current.
    void releaseGpuResources();

    // The block of the last frame (render thread; for tests and diagnostics).
    const EffectUniforms& effectData() const { return effectData_; }
    InFlightFrames& inFlightFrames() { return inFlight_; }

private:
    VideoRenderer(std::shared_ptr<TextureSource> source, const Clock& clock);

    bool prepareGpuResources();
    std::optional<TextureFrame> nextFrame(const std::shared_ptr<TextureSource>& source,
                                          QSize targetSize);
    void clearToEmpty(GLuint framebuffer, Target target);
    void describeFrame(const TextureFrame& frame, QSize targetSize);
    void encode(int slot, GLuint framebuffer, QSize targetSize, const TextureFrame& frame,
                std::optional<GLuint> overlay);

    const Clock& clock_;
    const double startTime_;
    EffectUniforms effectData_;
    InFlightFrames inFlight_;
    std::atomic<std::shared_ptr<TextureSource>> source_;
    std::atomic<std::weak_ptr<EffectManager>> effectManager_;
    // Handed over with every update of the deck and read by each frame: under a lock of its own.
    mutable std::mutex overlayMutex_;
    std::shared_ptr<OverlayCompositeProvider> overlayProvider_;
    std::atomic<bool> isVisible_{true};
    std::atomic<bool> usesCachedFramesOnly_{false};
    double targetPresentationTime_ = 0;

    // Render thread: the context's functions and the renderer's own GPU objects.
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    GLuint vertexArray_ = 0;
    GLuint uniformBuffers_[InFlightFrames::slotCount] = {};
    // The source that was last set up here, kept so that a new one is told apart by identity.
    std::shared_ptr<TextureSource> setUpSource_;
    DrawnPicture drawnPicture_;
};
