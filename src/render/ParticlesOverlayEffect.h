#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The "Particles" effect: the switch and six settings of the particle overlay. It holds values
// only; the overlay manager reads them for every frame and hands them to the particle kernels,
// which decide what each style and colour mode draws. It is not part of the effect uniform block.
class ParticlesOverlayEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "particles";
    ParticlesOverlayEffect();

    float style() const { return parameterValue(0); }
    void setStyle(float value) { setParameterValue(0, value); }
    float density() const { return parameterValue(1); }
    void setDensity(float value) { setParameterValue(1, value); }
    float speed() const { return parameterValue(2); }
    void setSpeed(float value) { setParameterValue(2, value); }
    float size() const { return parameterValue(3); }
    void setSize(float value) { setParameterValue(3, value); }
    float colorMode() const { return parameterValue(4); }
    void setColorMode(float value) { setParameterValue(4, value); }
    float opacity() const { return parameterValue(5); }
    void setOpacity(float value) { setParameterValue(5, value); }
};
