#include "render/ImpactEffects.h"

namespace {

// Scale, intensity and phase, in that order; only the default scale differs between effects.
constexpr VideoEffect::ParameterDefinition subdropParameters[] = {
    {"subdrop.scale", "Scale", 0.6f},
    {"subdrop.intensity", "Intensity", 0.0f},
    {"subdrop.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition shockwaveParameters[] = {
    {"shockwave.scale", "Scale", 0.5f},
    {"shockwave.intensity", "Intensity", 0.0f},
    {"shockwave.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition whiteoutParameters[] = {
    {"whiteout.scale", "Scale", 0.7f},
    {"whiteout.intensity", "Intensity", 0.0f},
    {"whiteout.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition zoomPunchParameters[] = {
    {"zoompunch.scale", "Scale", 0.5f},
    {"zoompunch.intensity", "Intensity", 0.0f},
    {"zoompunch.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition glitchSlamParameters[] = {
    {"glitchslam.scale", "Scale", 0.6f},
    {"glitchslam.intensity", "Intensity", 0.0f},
    {"glitchslam.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition spinKickParameters[] = {
    {"spinkick.scale", "Scale", 0.5f},
    {"spinkick.intensity", "Intensity", 0.0f},
    {"spinkick.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition bassShakeParameters[] = {
    {"bassshake.scale", "Scale", 0.6f},
    {"bassshake.intensity", "Intensity", 0.0f},
    {"bassshake.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition chromaPulseParameters[] = {
    {"chromapulse.scale", "Scale", 0.6f},
    {"chromapulse.intensity", "Intensity", 0.0f},
    {"chromapulse.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition lightningParameters[] = {
    {"lightning.scale", "Scale", 0.7f},
    {"lightning.intensity", "Intensity", 0.0f},
    {"lightning.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition vortexParameters[] = {
    {"vortex.scale", "Scale", 0.55f},
    {"vortex.intensity", "Intensity", 0.0f},
    {"vortex.phase", "Phase", 0.0f}};
constexpr VideoEffect::ParameterDefinition smearParameters[] = {
    {"smear.scale", "Scale", 0.55f},
    {"smear.intensity", "Intensity", 0.0f},
    {"smear.phase", "Phase", 0.0f}};

} // namespace

SubdropEffect::SubdropEffect() : ImpactEffect("Subdrop", subdropParameters) {}

ShockwaveEffect::ShockwaveEffect() : ImpactEffect("Shockwave", shockwaveParameters) {}

WhiteoutEffect::WhiteoutEffect() : ImpactEffect("Whiteout", whiteoutParameters) {}

ZoomPunchEffect::ZoomPunchEffect() : ImpactEffect("Zoom Punch", zoomPunchParameters) {}

GlitchSlamEffect::GlitchSlamEffect() : ImpactEffect("Glitch Slam", glitchSlamParameters) {}

SpinKickEffect::SpinKickEffect() : ImpactEffect("Spin Kick", spinKickParameters) {}

BassShakeEffect::BassShakeEffect() : ImpactEffect("Bass Shake", bassShakeParameters) {}

ChromaPulseEffect::ChromaPulseEffect() : ImpactEffect("Chroma Pulse", chromaPulseParameters) {}

LightningEffect::LightningEffect() : ImpactEffect("Lightning", lightningParameters) {}

VortexEffect::VortexEffect() : ImpactEffect("Vortex", vortexParameters) {}

SmearEffect::SmearEffect() : ImpactEffect("Smear", smearParameters) {}
