#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The impact effects: hits that a note or a choreography event fires. Each has the same three
// parameters, listed scale first: `scale`, a setting of the effect that no engine drives;
// `intensity`, the current level of the hit; and `phase`, its progress from 0 to 1. The engines
// drive intensity and phase through the effect manager's overlays, so the effect's own values
// are the resting state the performer sets. Reset restores the default scale, intensity 0,
// phase 0 and the switch off.
class ImpactEffect : public VideoEffect {
public:
    float scale() const { return parameterValue(0); }
    void setScale(float value) { setParameterValue(0, value); }
    float intensity() const { return parameterValue(1); }
    void setIntensity(float value) { setParameterValue(1, value); }
    float phase() const { return parameterValue(2); }
    void setPhase(float value) { setParameterValue(2, value); }

protected:
    using VideoEffect::VideoEffect;
};

class SubdropEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "subdrop";
    SubdropEffect();
};

class ShockwaveEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "shockwave";
    ShockwaveEffect();
};

class WhiteoutEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "whiteout";
    WhiteoutEffect();
};

class ZoomPunchEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "zoompunch";
    ZoomPunchEffect();
};

class GlitchSlamEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "glitchslam";
    GlitchSlamEffect();
};

class SpinKickEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "spinkick";
    SpinKickEffect();
};

class BassShakeEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "bassshake";
    BassShakeEffect();
};

class ChromaPulseEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "chromapulse";
    ChromaPulseEffect();
};

class LightningEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "lightning";
    LightningEffect();
};

class VortexEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "vortex";
    VortexEffect();
};

class SmearEffect final : public ImpactEffect {
public:
    static constexpr std::string_view effectID = "smear";
    SmearEffect();
};
