/*
 * Builds each colour effect from the catalogue row looked up by its own effectID.
 */
#include "render/ColorEffects.h"

#include "render/EffectCatalogue.h"

InvertEffect::InvertEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

HueShiftEffect::HueShiftEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

ColorWashEffect::ColorWashEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}
