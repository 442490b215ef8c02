#pragma once

#include "render/VideoEffect.h"

// The temporal family: Strobe.

class StrobeEffect final : public VideoEffect {
public:
    StrobeEffect();
    float speed() const { return parameterValue(0); }
    void setSpeed(float value) { setParameterValue(0, value); }
    float dutyCycle() const { return parameterValue(1); }
    void setDutyCycle(float value) { setParameterValue(1, value); }
};
