/*
 * Turns an effect manager's switches into at most one texture per call. compositeTexture() finds
 * the lane, asks particleTexture() and cameraTexture() for their pictures and runs the composite
 * only when both exist; a single picture is passed on as it is. The whole call holds frameLock_,
 * which guards the lanes, while audioLock_ guards just the levels that setAudioLevels() writes and
 * particleTexture() reads. Apart from startCamera(), the camera is started and stopped from within
 * these frames.
 */
#include "sources/OverlayManager.h"

#include "platform/CameraCapture.h"
#include "platform/GpuContext.h"
#include "render/EffectManager.h"
#include "sources/CameraOverlayTextureSource.h"
#include "sources/OverlayComposite.h"
#include "sources/OverlayTextureSource.h"

#include <algorithm>

namespace {

// A view that has not drawn for this long no longer keeps the camera running.
constexpr double cameraInterestSeconds = 1.0;

// The values go in by position, so a changed order could swap settings of the same type without a
// compile error.
ParticleSettings particleSettings(const ParticlesOverlayEffect& effect) {
    return {effect.style(), effect.density(),   effect.speed(),
            effect.size(),  effect.colorMode(), effect.opacity()};
}

CameraProcessParams cameraParams(const CameraOverlayEffect& effect) {
    return {effect.mode(),   effect.threshold(), effect.opacity(),
            effect.param1(), effect.param2(),    effect.flipHorizontal()};
}

} // namespace

// The key finds a lane by address, and the weak pointer tells whether that address still belongs
// to a living manager. Expired lanes have to go before a lookup, or a new manager at a reused
// address could get an old lane.
struct OverlayManager::Lane {
    const EffectManager* key = nullptr;
    std::weak_ptr<EffectManager> manager;
    std::unique_ptr<OverlayTextureSource> particles;
    std::unique_ptr<CameraOverlayTextureSource> camera;
    // The camera over the particles, of this lane's sizes; what it hands out is this lane's.
    OverlayComposite composite;
    bool wantsCamera = false;
    double lastFrameTime = 0;
};

OverlayManager::OverlayManager(UserDefaults& store, std::unique_ptr<CameraBackend> cameraBackend,
                               const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock),
      cameraCapture_(std::make_unique<CameraCapture>(store, std::move(cameraBackend), clock)) {}

// Defined here because the unique_ptrs to Lane and CameraCapture need the complete types to delete
// them.
OverlayManager::~OverlayManager() = default;

void OverlayManager::setEffectManager(std::weak_ptr<EffectManager> manager) {
    effectManager_ = std::move(manager);
}

void OverlayManager::startCamera() {
    cameraCapture_->start();
}

void OverlayManager::setAudioReactiveEngine(AudioReactiveEngine* engine) {
    // Without this, an earlier engine would go on overwriting the new one's levels.
    disconnect(audioLevelsConnection_);
    audioReactiveEngine_ = engine;
    // With no engine, audioLevels_ keeps the last values.
    if (!engine)
        return;
    // The signal tells only of later changes, so the present levels are fetched at once.
    setAudioLevels(engine->levels());
    audioLevelsConnection_ = connect(engine, &AudioReactiveEngine::levelsChanged, this,
                                     [this, engine] { setAudioLevels(engine->levels()); });
}

void OverlayManager::setAudioLevels(AudioBandLevels levels) {
    std::lock_guard lock(audioLock_);
    audioLevels_ = levels;
}

bool OverlayManager::hasCamera() const {
    return !cameraCapture_->availableDevices().isEmpty();
}

std::optional<GLuint> OverlayManager::compositeTexture(const std::shared_ptr<EffectManager>& given,
                                                       int width, int height) {
    auto* gl = GpuContext::functions();
    if (!gl)
        return std::nullopt;
    std::lock_guard lock(frameLock_);
    // The shared pointer keeps the manager alive for the whole call, so its lane cannot expire
    // midway.
    const std::shared_ptr<EffectManager> manager = given ? given : effectManager_.load().lock();
    // Runs before the null test, so lanes are cleared even by a frame that has no manager.
    dropLanesOfGoneManagers();
    if (!manager)
        return std::nullopt;
    Lane& lane = laneFor(gl, manager);
    lane.lastFrameTime = clock_.now();
    const QSizeF size(width, height);
    // Both are asked on every frame, even if one gives nothing, since they also release sources
    // and run the camera.
    const auto particles = particleTexture(gl, lane, *manager, size);
    const auto camera = cameraTexture(gl, lane, *manager, size);
    if (particles && camera)
        return lane.composite.composite(gl, {camera->texture, camera->size},
                                        {particles->texture, particles->size});
    if (camera)
        return camera->texture;
    if (particles)
        return particles->texture;
    return std::nullopt;
}

OverlayManager::Lane& OverlayManager::laneFor(QOpenGLFunctions_4_3_Core* gl,
                                              const std::shared_ptr<EffectManager>& manager) {
    // Lanes sit behind unique_ptrs, so the returned reference stays valid when the vector grows.
    for (const auto& lane : lanes_)
        if (lane->key == manager.get())
            return *lane;
    auto& made = lanes_.emplace_back(std::make_unique<Lane>());
    made->key = manager.get();
    made->manager = manager;
    made->composite.configure(gl);
    return *made;
}

// With a context current: the sources of a gone manager free their GPU objects at once.
void OverlayManager::dropLanesOfGoneManagers() {
    std::erase_if(lanes_, [](const auto& lane) { return lane->manager.expired(); });
}

std::optional<OverlayManager::Drawn> OverlayManager::particleTexture(QOpenGLFunctions_4_3_Core* gl,
                                                                     Lane& lane,
                                                                     const EffectManager& manager,
                                                                     QSizeF size) {
    const ParticlesOverlayEffect& effect = manager.effect<ParticlesOverlayEffect>();
    if (!effect.isOn()) {
        // Switching the effect off frees its source; switching it on again builds a new one.
        lane.particles.reset();
        return std::nullopt;
    }
    if (!lane.particles) {
        lane.particles = std::make_unique<OverlayTextureSource>(clock_);
        lane.particles->configure(gl);
    }
    {
        // The lock covers only this hand-over, so drawing does not hold up a thread that sets new
        // levels.
        std::lock_guard lock(audioLock_);
        if (audioLevels_)
            lane.particles->setAudioLevels(*audioLevels_);
    }
    lane.particles->setSettings(particleSettings(effect));
    const auto texture = lane.particles->renderFrame(gl, size);
    if (!texture)
        return std::nullopt;
    return Drawn{*texture, lane.particles->ring().size()};
}

std::optional<OverlayManager::Drawn> OverlayManager::cameraTexture(QOpenGLFunctions_4_3_Core* gl,
                                                                   Lane& lane,
                                                                   const EffectManager& manager,
                                                                   QSizeF size) {
    const CameraOverlayEffect& effect = manager.effect<CameraOverlayEffect>();
    CameraCapture& capture = *cameraCapture_;
    if (!effect.isOn()) {
        // Returning here leaves the lane's source and wantsCamera as they were. Once the flag is
        // cleared, the next frame with the effect off carries out the steps below.
        if (keepCameraAlive_)
            return std::nullopt;
        lane.wantsCamera = false;
        lane.camera.reset();
        // The capture is shared, so it stops only if no other recently drawn lane wants it.
        if (capture.isRunning() && !isCameraWantedElsewhere(lane))
            capture.stop();
        return std::nullopt;
    }
    lane.wantsCamera = true;
    if (!capture.isRunning()) {
        capture.start();
        // The frame that starts the camera shows none; later ones get past this test once
        // isRunning() is true.
        return std::nullopt;
    }
    if (!lane.camera) {
        lane.camera = std::make_unique<CameraOverlayTextureSource>();
        lane.camera->configure(gl);
    }
    const std::optional<CameraFrame> frame = capture.latestFrame();
    // Until a picture arrives, the caller falls back to the particles alone.
    if (!frame)
        return std::nullopt;
    lane.camera->setParams(cameraParams(effect));
    const auto texture = lane.camera->process(gl, *frame, size);
    if (!texture)
        return std::nullopt;
    return Drawn{*texture, lane.camera->ring().size()};
}

bool OverlayManager::isCameraWantedElsewhere(const Lane& lane) const {
    const double now = clock_.now();
    // The asking lane is left out. With the limit of 1.0, a lane last drawn at 10.0 still counts
    // at 10.9 but not at 11.0.
    return std::any_of(lanes_.begin(), lanes_.end(), [&](const auto& other) {
        return other.get() != &lane && other->wantsCamera &&
               now - other->lastFrameTime < cameraInterestSeconds;
    });
}
