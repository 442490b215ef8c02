/*
 * Gives the values of the colour effects readable names. Each accessor passes a fixed index to the
 * parameter storage of VideoEffect, and the classes hold no data of their own.
 */
#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The colour family: Invert, Hue Shift and Color Wash.

class InvertEffect final : public VideoEffect {
public:
    // The constructor looks up the catalogue row by this id, so the two must agree.
    static constexpr std::string_view effectID = "invert";
    InvertEffect();
    float intensity() const { return parameterValue(0); }
    void setIntensity(float value) { setParameterValue(0, value); }
};

class HueShiftEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "hueShift";
    HueShiftEffect();
    float shift() const { return parameterValue(0); }
    void setShift(float value) { setParameterValue(0, value); }
};

// Getter and setter of a value must use the same index: hue 0, saturation 1, intensity 2.
class ColorWashEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "colorWash";
    ColorWashEffect();
    float hue() const { return parameterValue(0); }
    void setHue(float value) { setParameterValue(0, value); }
    float saturation() const { return parameterValue(1); }
    void setSaturation(float value) { setParameterValue(1, value); }
    float intensity() const { return parameterValue(2); }
    void setIntensity(float value) { setParameterValue(2, value); }
};
