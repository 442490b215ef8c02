/*
 * Keeps the list of mappings in memory and changes it through one shared step that swaps the list
 * in, stores it and only then signals, so listeners find the settings already written. A loaded
 * project's list takes a shorter way that signals without storing. Removing and updating find
 * their mapping by id, while adding asks whether the parameter is taken.
 */
#include "audio/AudioMappings.h"

#include "audio/AudioMappingMerge.h"

#include <algorithm>

// store_ is declared before mappings_ and so is built first; the list is loaded through it.
AudioMappings::AudioMappings(UserDefaults& store, QObject* parent)
    : QObject(parent), store_(store), mappings_(store_.load().value_or(QList<AudioMapping>{})) {}

void AudioMappings::setMappings(const QList<AudioMapping>& mappings) {
    mappings_ = mappings;
    Q_EMIT mappingsChanged();
}

void AudioMappings::addMapping(const QString& parameterID, AudioBand band) {
    if (isParameterMapped(mappings_, parameterID))
        return;
    AudioMapping mapping;
    mapping.parameterID = parameterID;
    mapping.band = band;
    replaceAndSave(mappings_ + QList<AudioMapping>{mapping});
}

void AudioMappings::removeMapping(const QUuid& id) {
    const auto first = std::find_if(mappings_.cbegin(), mappings_.cend(),
                                    [&](const AudioMapping& mapping) { return mapping.id == id; });
    // The smoothed value has to go before the list is replaced, because the iterator points into
    // mappings_. An unknown id forgets nothing but still stores and signals.
    if (first != mappings_.cend())
        pass_.forget(first->parameterID);
    QList<AudioMapping> kept = mappings_;
    kept.removeIf([&](const AudioMapping& mapping) { return mapping.id == id; });
    replaceAndSave(std::move(kept));
}

void AudioMappings::clearMappings() {
    pass_.forgetAll();
    replaceAndSave({});
}

void AudioMappings::updateMapping(const AudioMapping& mapping) {
    const auto found =
        std::find_if(mappings_.cbegin(), mappings_.cend(),
                     [&](const AudioMapping& other) { return other.id == mapping.id; });
    if (found == mappings_.cend())
        return;
    QList<AudioMapping> changed = mappings_;
    // The copy has the same order, so the position found in mappings_ fits it too.
    changed[found - mappings_.cbegin()] = mapping;
    replaceAndSave(std::move(changed));
}

void AudioMappings::importMappings(const QList<AudioMapping>& imported, bool merge) {
    replaceAndSave(merge ? mergeAudioMappings(mappings_, imported) : imported);
}

void AudioMappings::replaceAndSave(QList<AudioMapping> mappings) {
    mappings_ = std::move(mappings);
    store_.save(mappings_);
    Q_EMIT mappingsChanged();
}
