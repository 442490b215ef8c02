#include "render/EffectManager.h"

#include "platform/MainThreadDeleter.h"
#include "render/CameraPresetManager.h"

EffectManager::EffectManager(UserDefaults& store)
    : invert_(makeMainThreadShared<InvertEffect>()), strobe_(makeMainThreadShared<StrobeEffect>()),
      rgbSplit_(makeMainThreadShared<RGBSplitEffect>()),
      colorWash_(makeMainThreadShared<ColorWashEffect>()),
      hueShift_(makeMainThreadShared<HueShiftEffect>()), zoom_(makeMainThreadShared<ZoomEffect>()),
      mirror_(makeMainThreadShared<MirrorEffect>()),
      pixelate_(makeMainThreadShared<PixelateEffect>()),
      scanLines_(makeMainThreadShared<ScanLinesEffect>()),
      glitch_(makeMainThreadShared<GlitchEffect>()),
      filmGrain_(makeMainThreadShared<FilmGrainEffect>()),
      vignette_(makeMainThreadShared<VignetteEffect>()),
      kaleidoscope_(makeMainThreadShared<KaleidoscopeEffect>()),
      particles_(makeMainThreadShared<ParticlesOverlayEffect>()),
      camera_(makeMainThreadShared<CameraOverlayEffect>()),
      subdrop_(makeMainThreadShared<SubdropEffect>()),
      shockwave_(makeMainThreadShared<ShockwaveEffect>()),
      whiteout_(makeMainThreadShared<WhiteoutEffect>()),
      zoomPunch_(makeMainThreadShared<ZoomPunchEffect>()),
      glitchSlam_(makeMainThreadShared<GlitchSlamEffect>()),
      spinKick_(makeMainThreadShared<SpinKickEffect>()),
      bassShake_(makeMainThreadShared<BassShakeEffect>()),
      chromaPulse_(makeMainThreadShared<ChromaPulseEffect>()),
      lightning_(makeMainThreadShared<LightningEffect>()),
      vortex_(makeMainThreadShared<VortexEffect>()), smear_(makeMainThreadShared<SmearEffect>()),
      cameraPresetManager_(std::make_unique<CameraPresetManager>(
          QStringLiteral("CameraOverlay.userPresets.v1"), store)),
      effects_{invert_,       strobe_,     rgbSplit_,  colorWash_, hueShift_,    zoom_,
               mirror_,       pixelate_,   scanLines_, glitch_,    filmGrain_,   vignette_,
               kaleidoscope_, particles_,  camera_,    subdrop_,   shockwave_,   whiteout_,
               zoomPunch_,    glitchSlam_, spinKick_,  bassShake_, chromaPulse_, lightning_,
               vortex_,       smear_} {
    // A parameter ID declared twice would keep its later binding; the built-in IDs are unique.
    for (const auto& effect : effects_)
        for (const EffectParameter& parameter : effect->parameters())
            parameterCache_.insert(parameter.id, parameter.value);
    for (const auto& effect : effects_)
        connect(effect.get(), &VideoEffect::willChange, this, &EffectManager::effectWillChange);
}

EffectManager::~EffectManager() = default;

const QStringList& EffectManager::effectIDs() {
    static const QStringList ids = {
        "invert",       "strobe",     "rgbSplit",  "colorWash", "hueShift",    "zoom",
        "mirror",       "pixelate",   "scanLines", "glitch",    "filmGrain",   "vignette",
        "kaleidoscope", "particles",  "camera",    "subdrop",   "shockwave",   "whiteout",
        "zoompunch",    "glitchslam", "spinkick",  "bassshake", "chromapulse", "lightning",
        "vortex",       "smear",
    };
    return ids;
}

std::shared_ptr<VideoEffect> EffectManager::effectWithID(const QString& effectID) const {
    const qsizetype position = effectIDs().indexOf(effectID);
    return position < 0 ? nullptr : effects_[position];
}

QList<std::pair<QString, std::shared_ptr<VideoEffect>>>
EffectManager::effectsInCategory(EffectCategory category) const {
    QList<std::pair<QString, std::shared_ptr<VideoEffect>>> pairs;
    for (const QString& effectID : category.effectIDs())
        if (auto effect = effectWithID(effectID))
            pairs.append({effectID, std::move(effect)});
    return pairs;
}

EffectStateSnapshot EffectManager::captureSnapshot() const {
    EffectStateSnapshot snapshot;
    for (const QString& effectID : effectIDs())
        if (auto state = captureState(effectID))
            snapshot.effects.append(std::move(*state));
    return snapshot;
}

std::optional<EffectStateSnapshot::EffectState>
EffectManager::captureState(const QString& effectID) const {
    const std::shared_ptr<VideoEffect> effect = effectWithID(effectID);
    if (!effect)
        return std::nullopt;
    EffectStateSnapshot::EffectState state;
    state.effectID = effectID;
    state.isOn = effect->isOn();
    for (const EffectParameter& parameter : effect->parameters())
        state.parameterValues.insert(parameter.id, parameter.value.get());
    return state;
}

void EffectManager::restoreSnapshot(const EffectStateSnapshot& snapshot) {
    for (const EffectStateSnapshot::EffectState& state : snapshot.effects) {
        const auto effect = effectWithID(state.effectID);
        if (!effect)
            continue;
        effect->setIsOn(state.isOn);
        // Looked up among all effects' parameters, not only the entry's own effect's.
        for (auto value = state.parameterValues.cbegin(); value != state.parameterValues.cend();
             ++value) {
            const auto binding = parameterCache_.constFind(value.key());
            if (binding != parameterCache_.cend())
                binding->set(value.value());
        }
    }
}

void EffectManager::effectWillChange() {
    if (isBatchUpdating_)
        return;
    Q_EMIT willChange();
    // Unsigned arithmetic: the counter wraps instead of overflowing.
    tick_ = static_cast<qint64>(static_cast<quint64>(tick_) + 1);
}
