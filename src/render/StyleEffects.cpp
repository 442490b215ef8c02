#include "render/StyleEffects.h"

namespace {

constexpr VideoEffect::ParameterDefinition scanLinesParameters[] = {
    {"scanlines.density", "Density", 0.5f},
    {"scanlines.intensity", "Intensity", 0.5f},
    {"scanlines.speed", "Scroll", 0.0f},
};

constexpr VideoEffect::ParameterDefinition glitchParameters[] = {
    {"glitch.intensity", "Intensity", 0.0f},
    {"glitch.blockHeight", "Block Height", 0.5f},
};

// The film grain's parameter IDs use the prefix "grain", not its effect ID.
constexpr VideoEffect::ParameterDefinition filmGrainParameters[] = {
    {"grain.intensity", "Intensity", 0.0f},
    {"grain.size", "Size", 0.5f},
};

constexpr VideoEffect::ParameterDefinition vignetteParameters[] = {
    {"vignette.intensity", "Intensity", 0.5f},
    {"vignette.radius", "Radius", 0.5f},
};

} // namespace

ScanLinesEffect::ScanLinesEffect() : VideoEffect("Scan Lines", scanLinesParameters) {}

GlitchEffect::GlitchEffect() : VideoEffect("Glitch", glitchParameters) {}

FilmGrainEffect::FilmGrainEffect() : VideoEffect("Film Grain", filmGrainParameters) {}

VignetteEffect::VignetteEffect() : VideoEffect("Vignette", vignetteParameters) {}
