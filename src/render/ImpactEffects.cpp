/*
 * Each constructor looks up the catalogue row for its class's effectID and passes it to
 * VideoEffect through the constructors that ImpactEffect inherits. The shared accessors use
 * positions 0, 1 and 2, so each of these rows must list scale, intensity and phase in that order.
 */
#include "render/ImpactEffects.h"

#include "render/EffectCatalogue.h"

SubdropEffect::SubdropEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

ShockwaveEffect::ShockwaveEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

WhiteoutEffect::WhiteoutEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

ZoomPunchEffect::ZoomPunchEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

GlitchSlamEffect::GlitchSlamEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

SpinKickEffect::SpinKickEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

BassShakeEffect::BassShakeEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

ChromaPulseEffect::ChromaPulseEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

LightningEffect::LightningEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

VortexEffect::VortexEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}

SmearEffect::SmearEffect() : ImpactEffect(EffectCatalogue::row(effectID)) {}
