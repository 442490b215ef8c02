/*
 * Each constructor looks up its catalogue row by the class's own effectID and hands it to
 * VideoEffect, so no parameter data is repeated here.
 */
#include "render/DistortionEffects.h"

#include "render/EffectCatalogue.h"

RGBSplitEffect::RGBSplitEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

ZoomEffect::ZoomEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

MirrorEffect::MirrorEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

PixelateEffect::PixelateEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}

KaleidoscopeEffect::KaleidoscopeEffect() : VideoEffect(EffectCatalogue::row(effectID)) {}
