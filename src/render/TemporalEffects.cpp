#include "render/TemporalEffects.h"

namespace {

constexpr VideoEffect::ParameterDefinition strobeParameters[] = {
    {"strobe.speed", "Speed", 0.5f},
    {"strobe.dutyCycle", "Duty Cycle", 0.5f},
};

} // namespace

StrobeEffect::StrobeEffect() : VideoEffect("Strobe", strobeParameters) {}
