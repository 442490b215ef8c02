/*
 * Builds the effect from the catalogue row under its effectID.
 */
#include "render/ParticlesOverlayEffect.h"

#include "render/EffectCatalogue.h"

ParticlesOverlayEffect::ParticlesOverlayEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}
