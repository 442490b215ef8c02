/*
 * Stores an effect's values and announces each assignment. Both setters emit willChange(), store,
 * then emit the value's own signal, and reset() goes through them, so an effect with two
 * parameters sends willChange() three times.
 */
#include "render/VideoEffect.h"

#include "render/EffectCatalogue.h"

// The definitions are a span that owns nothing: the row's parameter list must outlive the effect.
VideoEffect::VideoEffect(const EffectCatalogue::EffectRow& row)
    : name_(QString::fromLatin1(row.name)), definitions_(row.parameters) {
    Q_ASSERT(definitions_.size() <= maximumParameterCount);
    for (int position = 0; position < parameterCount(); ++position)
        values_[position].store(definitions_[position].defaultValue, std::memory_order_relaxed);
}

void VideoEffect::setIsOn(bool isOn) {
    Q_EMIT willChange();
    isOn_.store(isOn, std::memory_order_relaxed);
    Q_EMIT isOnChanged();
}

void VideoEffect::setParameterValue(int position, float value) {
    Q_ASSERT(position >= 0 && position < parameterCount());
    Q_EMIT willChange();
    values_[position].store(value, std::memory_order_relaxed);
    Q_EMIT parameterValueChanged(position);
}

// Needs an effect already owned by a shared_ptr: otherwise shared_from_this() throws as the first
// binding is made.
QList<EffectParameter> VideoEffect::parameters() {
    QList<EffectParameter> list;
    list.reserve(parameterCount());
    for (int position = 0; position < parameterCount(); ++position) {
        const ParameterDefinition& definition = definitions_[position];
        list.append({QString::fromLatin1(definition.id), QString::fromLatin1(definition.label),
                     ParameterBinding(shared_from_this(), position)});
    }
    return list;
}

void VideoEffect::reset() {
    for (int position = 0; position < parameterCount(); ++position)
        setParameterValue(position, definitions_[position].defaultValue);
    setIsOn(false);
}
