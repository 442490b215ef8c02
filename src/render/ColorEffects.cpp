#include "render/ColorEffects.h"

namespace {

constexpr VideoEffect::ParameterDefinition invertParameters[] = {
    {"invert.intensity", "Intensity", 1.0f},
};

constexpr VideoEffect::ParameterDefinition hueShiftParameters[] = {
    {"hueshift.shift", "Shift", 0.0f},
};

constexpr VideoEffect::ParameterDefinition colorWashParameters[] = {
    {"colorwash.hue", "Hue", 0.0f},
    {"colorwash.saturation", "Saturation", 1.0f},
    {"colorwash.intensity", "Intensity", 0.5f},
};

} // namespace

InvertEffect::InvertEffect() : VideoEffect("Invert", invertParameters) {}

HueShiftEffect::HueShiftEffect() : VideoEffect("Hue Shift", hueShiftParameters) {}

ColorWashEffect::ColorWashEffect() : VideoEffect("Color Wash", colorWashParameters) {}
