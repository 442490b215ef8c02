/*
 * Builds the flat list of parameters from the effects and looks entries up in it by parameter id.
 * The list is a snapshot, so callers make it anew when they need it.
 */
#include "audio-reactive-ui/AudioParameterChoice.h"

#include "render/EffectCategory.h"
#include "render/EffectManager.h"
#include "render/VideoEffect.h"

QList<AudioParameterChoice> AudioParameterChoice::of(const EffectManager& effects) {
    QList<AudioParameterChoice> choices;
    for (const QString& effectID : EffectCategory::allEffectIDs()) {
        const std::shared_ptr<VideoEffect> effect = effects.effectWithID(effectID);
        // An id in the category list may have no effect in this manager; it then adds no entries.
        if (!effect)
            continue;
        for (const EffectParameter& parameter : effect->parameters())
            choices.append(
                {parameter.id,
                 EffectCategory::displayName(effectID) + QStringLiteral(" → ") + parameter.name,
                 effectID});
    }
    return choices;
}

// Searches from the front, so the first choice with the id wins. Returning the id itself keeps a
// row readable when its parameter is not among the choices.
QString AudioParameterChoice::nameOf(const QString& parameterID,
                                     const QList<AudioParameterChoice>& choices) {
    for (const AudioParameterChoice& choice : choices)
        if (choice.id == parameterID)
            return choice.displayName;
    return parameterID;
}

QString AudioParameterChoice::effectOf(const QString& parameterID,
                                       const QList<AudioParameterChoice>& choices) {
    for (const AudioParameterChoice& choice : choices)
        if (choice.id == parameterID)
            return choice.effectID;
    return {};
}
