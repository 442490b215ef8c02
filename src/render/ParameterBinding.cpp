/*
 * Passes reads and writes on to one parameter position of the effect, which must not be null, and
 * stores no value itself.
 */
#include "render/ParameterBinding.h"

#include "render/VideoEffect.h"

ParameterBinding::ParameterBinding(std::shared_ptr<VideoEffect> effect, int position)
    : effect_(std::move(effect)), position_(position) {}

float ParameterBinding::get() const {
    return effect_->parameterValue(position_);
}

void ParameterBinding::set(float value) const {
    effect_->setParameterValue(position_, value);
}
