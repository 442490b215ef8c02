#pragma once

#include "platform/HostClock.h"
#include "render/TextureSource.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class ISFScene;

// The picture of an ISF song: every frame renders its scene afresh at the time since the source
// was made (the song's position and the host time play no part, so a restart restarts the
// animation), at the renderer's size, and waits for the GPU before handing the frame out. A call
// waits at most the bound, so that a runaway shader cannot hold the render thread for long; a
// frame the GPU has not finished by then is kept, waited for again by the next call and handed
// out once finished, with no other frame drawn meanwhile. So a frame that waited behind other
// work in the driver, or on a busy machine, still shows, and a runaway shader has one frame in
// the driver at a time. The inputs keep their defaults.
//
// Made and destroyed on the main thread; setup() and frame() on the render thread of the view
// that pulls it; cachedFrame() from any thread.
class ISFTextureSource final : public TextureSource {
public:
    static constexpr std::chrono::milliseconds frameBound{2000};

    ISFTextureSource(QString shaderName, std::shared_ptr<ISFScene> scene,
                     const Clock& clock = HostClock::shared());
    ~ISFTextureSource() override;

    const QString& shaderName() const { return shaderName_; }

    void setup(QOpenGLFunctions_4_3_Core* gl) override { gl_ = gl; }
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override;
    std::optional<TextureFrame> cachedFrame() const override;
    int preferredFPS() const override { return 60; }
    bool needsFPSUpdate() const override { return needsFPSUpdate_; }
    void setNeedsFPSUpdate(bool isNeeded) override { needsFPSUpdate_ = isNeeded; }

private:
    // A frame sent to the GPU and not yet finished.
    struct Sent {
        TextureFrame frame;
        GLsync fence = nullptr;
    };

    const QString shaderName_;
    const std::shared_ptr<ISFScene> scene_;
    const Clock& clock_;
    const double startTime_;
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    std::optional<Sent> sent_;

    mutable std::mutex frameLock_;
    std::optional<TextureFrame> lastCompletedFrame_;
    std::atomic<bool> needsFPSUpdate_{false};
};
