#pragma once

#include "render/CameraPreset.h"
#include "render/VideoEffect.h"

#include <optional>
#include <string_view>

// The "Camera" effect: the settings of the live camera overlay. It holds values only; the
// overlay manager reads them for every frame to decide whether the camera runs and to fill the
// camera processing pass. It is not part of the effect uniform block. No value is clamped here;
// the controls keep them in 0…1.
class CameraOverlayEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "camera";
    // The processing the camera picture gets. It is stored as the float `mode` so that curves,
    // presets and audio mappings drive it like any parameter.
    enum class ProcessingMode { silhouette = 0, edgeDetection = 1, chromaKey = 2, raw = 3 };
    // None for a raw value outside 0…3.
    static std::optional<ProcessingMode> processingModeFromRawValue(int rawValue);

    CameraOverlayEffect();

    float mode() const { return parameterValue(0); }
    void setMode(float value) { setParameterValue(0, value); }
    // The first control of the mode: threshold, sensitivity or tolerance.
    float threshold() const { return parameterValue(1); }
    void setThreshold(float value) { setParameterValue(1, value); }
    float opacity() const { return parameterValue(2); }
    void setOpacity(float value) { setParameterValue(2, value); }
    // The second control of the mode, a colour: hue, edge colour or key hue.
    float param1() const { return parameterValue(3); }
    void setParam1(float value) { setParameterValue(3, value); }
    // The third control of the mode: softness, thickness or range.
    float param2() const { return parameterValue(4); }
    void setParam2(float value) { setParameterValue(4, value); }
    // Mirrored when above 0.5; the controls write exactly 0 or 1.
    float flipHorizontal() const { return parameterValue(5); }
    void setFlipHorizontal(float value) { setParameterValue(5, value); }

    // Reading: below 0.17 silhouette, below 0.5 edge detection, below 0.83 chroma key, otherwise
    // (not-a-number too) raw. Writing stores the mode's canonical value 0, 0.33, 0.66 or 1.
    ProcessingMode processingMode() const;
    void setProcessingMode(ProcessingMode mode);

    // Copies the preset's six values, one notification each; the switch stays as it is.
    void applyPreset(const CameraPreset& preset);
    // A preset with a fresh id, the name and the current six values.
    CameraPreset makePreset(const QString& name) const;
};
