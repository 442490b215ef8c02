#include "render/CameraOverlayEffect.h"

#include <QUuid>

namespace {

constexpr VideoEffect::ParameterDefinition cameraParameters[] = {
    {"camera.mode", "Mode", 0.0f},       {"camera.threshold", "Threshold", 0.5f},
    {"camera.opacity", "Opacity", 0.7f}, {"camera.param1", "Color", 0.0f},
    {"camera.param2", "Range", 0.5f},    {"camera.flip", "Flip", 1.0f},
};

} // namespace

std::optional<CameraOverlayEffect::ProcessingMode>
CameraOverlayEffect::processingModeFromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return static_cast<ProcessingMode>(rawValue);
}

CameraOverlayEffect::CameraOverlayEffect() : VideoEffect("Camera", cameraParameters) {}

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

CameraPreset CameraOverlayEffect::makePreset(const QString& name) const {
    return {QUuid::createUuid(), name,     mode(),   threshold(),
            opacity(),           param1(), param2(), flipHorizontal()};
}
