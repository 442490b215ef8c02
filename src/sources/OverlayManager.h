#pragma once

#include "audio/AudioBandLevels.h"
#include "audio/AudioReactiveEngine.h"
#include "platform/HostClock.h"
#include "render/OverlayCompositeProvider.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CameraBackend;
class CameraCapture;
class CameraOverlayTextureSource;
class OverlayTextureSource;
class QOpenGLFunctions_4_3_Core;
class UserDefaults;

// The one producer of the overlay texture that every renderer lays over its picture: the
// particles (while the Particles effect is on), the processed camera (while the Camera effect
// is on and the camera delivers pictures), the camera laid over the particles when both are
// there, or nothing. It owns the one camera capture, starts it when a frame needs the camera
// and stops it when no effect manager wants it any more (unless keepCameraAlive is set), and
// hands the audio-reactive engine's newest levels to the particles at every frame, whatever
// plays on the stage.
//
// Each effect manager that draws through it (the stage's, a song editor preview's) has its own
// lane: particle and camera sources and the composite of the two, so two views with different
// switches do not undo each other's sources on every frame and each is handed its own picture;
// the camera capture is shared.
//
// Made and linked on the main thread; compositeTexture() on render threads, one call at a time
// (one lock), which also takes a lane's kernels when the lane is made.
class OverlayManager final : public QObject, public OverlayCompositeProvider {
    Q_OBJECT

public:
    // The camera runs through the backend; the chosen camera is kept in the store.
    OverlayManager(UserDefaults& store, std::unique_ptr<CameraBackend> cameraBackend,
                   const Clock& clock = HostClock::shared(), QObject* parent = nullptr);
    ~OverlayManager() override;

    // --- Main thread ---
    // The effect manager used for frames that bring none.
    std::shared_ptr<EffectManager> effectManager() const { return effectManager_.load().lock(); }
    void setEffectManager(std::weak_ptr<EffectManager> manager);
    // Starts the camera (with the stored choice) unless it runs or is starting.
    void startCamera();
    // Set: switching the camera effect off does not stop the camera (a choreography needs it).
    void setKeepCameraAlive(bool keepAlive) { keepCameraAlive_ = keepAlive; }
    bool keepCameraAlive() const { return keepCameraAlive_; }
    // The camera shared by the overlay, the camera preview and the camera sheet.
    CameraCapture& ensureCameraCapture() { return *cameraCapture_; }
    bool hasCamera() const override;

    // The engine whose live levels the particles follow from now on, whatever plays on the
    // stage; once it is gone they keep its last levels.
    void setAudioReactiveEngine(AudioReactiveEngine* engine);
    AudioReactiveEngine* audioReactiveEngine() const { return audioReactiveEngine_; }

    // --- Render thread ---
    std::optional<GLuint> compositeTexture(const std::shared_ptr<EffectManager>& manager, int width,
                                           int height) override;

private:
    // The sources of one effect manager.
    struct Lane;
    struct Drawn {
        GLuint texture = 0;
        QSize size;
    };

    Lane& laneFor(QOpenGLFunctions_4_3_Core* gl, const std::shared_ptr<EffectManager>& manager);
    void dropLanesOfGoneManagers();
    std::optional<Drawn> particleTexture(QOpenGLFunctions_4_3_Core* gl, Lane& lane,
                                         const EffectManager& manager, QSizeF size);
    std::optional<Drawn> cameraTexture(QOpenGLFunctions_4_3_Core* gl, Lane& lane,
                                       const EffectManager& manager, QSizeF size);
    bool isCameraWantedElsewhere(const Lane& lane) const;
    void setAudioLevels(AudioBandLevels levels);

    const Clock& clock_;
    const std::unique_ptr<CameraCapture> cameraCapture_;
    std::atomic<bool> keepCameraAlive_{false};
    std::atomic<std::weak_ptr<EffectManager>> effectManager_;
    QPointer<AudioReactiveEngine> audioReactiveEngine_;
    QMetaObject::Connection audioLevelsConnection_;

    mutable std::mutex audioLock_;
    std::optional<AudioBandLevels> audioLevels_;

    // Render threads, under frameLock_.
    std::mutex frameLock_;
    std::vector<std::unique_ptr<Lane>> lanes_;
};
