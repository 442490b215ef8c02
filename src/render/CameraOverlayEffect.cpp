/*
 * Translates between the float the camera effect stores as its mode and the named processing
 * modes, and copies the effect's values to and from presets.
 */
#include "render/CameraOverlayEffect.h"

#include "render/EffectCatalogue.h"

#include <QUuid>

std::optional<CameraOverlayEffect::ProcessingMode>
CameraOverlayEffect::processingModeFromRawValue(int rawValue) {
    // Checked before the cast, so no value without a named mode gets through.
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return static_cast<ProcessingMode>(rawValue);
}

CameraOverlayEffect::CameraOverlayEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

// Any float maps to a mode, so a curve passing through 0.4 gives edge detection.
CameraOverlayEffect::ProcessingMode CameraOverlayEffect::processingMode() const {
    const float value = mode();
    if (value < 0.17f)
        return ProcessingMode::silhouette;
    if (value < 0.5f)
        return ProcessingMode::edgeDetection;
    if (value < 0.83f)
        return ProcessingMode::chromaKey;
    return ProcessingMode::raw;
}

void CameraOverlayEffect::setProcessingMode(ProcessingMode mode) {
    // The canonical value of each mode, by raw value.
    constexpr float canonicalValues[] = {0.0f, 0.33f, 0.66f, 1.0f};
    // The enum value is the index: chromaKey is 2 and stores 0.66, which reads back as chromaKey
    // because it lies between 0.5 and 0.83.
    setMode(canonicalValues[static_cast<int>(mode)]);
}

void CameraOverlayEffect::applyPreset(const CameraPreset& preset) {
    setMode(preset.mode);
    setThreshold(preset.threshold);
    setOpacity(preset.opacity);
    setParam1(preset.param1);
    setParam2(preset.param2);
    setFlipHorizontal(preset.flipHorizontal);
}

// The order must follow the fields of CameraPreset, as the values are matched by position.
CameraPreset CameraOverlayEffect::makePreset(const QString& name) const {
    return {QUuid::createUuid(), name,     mode(),   threshold(),
            opacity(),           param1(), param2(), flipHorizontal()};
}
