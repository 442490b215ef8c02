/*
 * Ties each effect to its catalogue row; effectID is static, so it can be read before the base is
 * constructed.
 */
#include "render/StyleEffects.h"

#include "render/EffectCatalogue.h"

ScanLinesEffect::ScanLinesEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

GlitchEffect::GlitchEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

FilmGrainEffect::FilmGrainEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

VignetteEffect::VignetteEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}
