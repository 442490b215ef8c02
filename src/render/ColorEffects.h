#pragma once

#include "render/VideoEffect.h"

// The colour family: Invert, Hue Shift and Color Wash.

class InvertEffect final : public VideoEffect {
public:
    InvertEffect();
    float intensity() const { return parameterValue(0); }
    void setIntensity(float value) { setParameterValue(0, value); }
};

class HueShiftEffect final : public VideoEffect {
public:
    HueShiftEffect();
    float shift() const { return parameterValue(0); }
    void setShift(float value) { setParameterValue(0, value); }
};

class ColorWashEffect final : public VideoEffect {
public:
    ColorWashEffect();
    float hue() const { return parameterValue(0); }
    void setHue(float value) { setParameterValue(0, value); }
    float saturation() const { return parameterValue(1); }
    void setSaturation(float value) { setParameterValue(1, value); }
    float intensity() const { return parameterValue(2); }
    void setIntensity(float value) { setParameterValue(2, value); }
};
