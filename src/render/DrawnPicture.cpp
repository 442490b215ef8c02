#include "render/DrawnPicture.h"

#include <cstring>

namespace {

bool isSameFrame(const std::optional<TextureFrame>& a, const std::optional<TextureFrame>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    // Holds are told apart by what they own: a hold may keep textures without pointing at any.
    const bool isSameHold = !a->hold.owner_before(b->hold) && !b->hold.owner_before(a->hold);
    return a->texture == b->texture && a->chromaTexture == b->chromaTexture && isSameHold &&
           a->size == b->size;
}

// The block without its clock: the time alone changes nothing while no effect is on.
EffectUniforms timeless(EffectUniforms block) {
    block.time = 0;
    return block;
}

} // namespace

bool DrawnPicture::differsFrom(const Recipe& recipe) const {
    if (!last_ || !isSameFrame(last_->frame, recipe.frame) ||
        last_->framebuffer != recipe.framebuffer || last_->size != recipe.size ||
        last_->hasOverlay != recipe.hasOverlay)
        return true;
    if (!recipe.frame)
        return false; // the empty picture does not read the block
    const EffectUniforms before = timeless(last_->block), now = timeless(recipe.block);
    return std::memcmp(&before, &now, sizeof(EffectUniforms)) != 0;
}

bool DrawnPicture::movesWithTime(const Recipe& recipe) {
    if (!recipe.frame)
        return false;
    if (recipe.hasOverlay)
        return true;
    for (const EffectCatalogue::ShaderSwitch& effect : EffectCatalogue::shaderSwitches)
        if (recipe.block[effect.onFlagIndex] != 0)
            return true;
    return false;
}
