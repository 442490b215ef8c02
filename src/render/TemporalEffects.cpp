/*
 * Builds the strobe effect from the catalogue row its ID finds.
 */
#include "render/TemporalEffects.h"

#include "render/EffectCatalogue.h"

StrobeEffect::StrobeEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}
