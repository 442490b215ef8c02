#include "render/ParticlesOverlayEffect.h"

namespace {

constexpr VideoEffect::ParameterDefinition particlesParameters[] = {
    {"particles.style", "Style", 0.0f},     {"particles.density", "Density", 0.3f},
    {"particles.speed", "Speed", 0.4f},     {"particles.size", "Size", 0.3f},
    {"particles.colorMode", "Color", 0.0f}, {"particles.opacity", "Opacity", 0.7f},
};

} // namespace

ParticlesOverlayEffect::ParticlesOverlayEffect() : VideoEffect("Particles", particlesParameters) {}
