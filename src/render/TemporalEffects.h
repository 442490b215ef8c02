/*
 * Gives names to the strobe's two values, which the base class stores: the accessors reach them by
 * position, so 0 and 1 must match the order of the catalogue row's parameters.
 */
#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The temporal family: Strobe.

class StrobeEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "strobe";
    StrobeEffect();
    float speed() const { return parameterValue(0); }
    void setSpeed(float value) { setParameterValue(0, value); }
    float dutyCycle() const { return parameterValue(1); }
    void setDutyCycle(float value) { setParameterValue(1, value); }
};
