#pragma once

#include "audio/AudioMappingList.h"
#include "audio/AudioMappingPass.h"
#include "audio/AudioMappingStore.h"

#include <QObject>

class UserDefaults;

// The audio-reactive engine's mappings: the list in pass order, its edits, each stored in the
// settings at once, and the pass that drives the mapped parameters from the live levels. A
// parameter is mapped once by adding and merging; replacing imports and projects may bring a
// parameter twice, and both are kept. Main thread.
class AudioMappings : public QObject, public AudioMappingList {
    Q_OBJECT
    Q_PROPERTY(QList<AudioMapping> mappings READ mappings NOTIFY mappingsChanged)

public:
    // Starts from the stored list (nothing when none is stored).
    explicit AudioMappings(UserDefaults& store, QObject* parent = nullptr);

    QList<AudioMapping> mappings() const override { return mappings_; }
    // A loaded project's list: it replaces the list without storing it.
    void setMappings(const QList<AudioMapping>& mappings) override;

    // Appends a mapping with sensitivity 1 and smoothing 0.2 unless the parameter is mapped.
    void addMapping(const QString& parameterID, AudioBand band);
    // Removes every mapping with this id and the smoothed value of the first one's parameter.
    void removeMapping(const QUuid& id);
    void clearMappings();
    // Changes one mapping in place; an id no mapping has changes nothing.
    void updateMapping(const AudioMapping& mapping);
    // An imported list, merged (mappings already there win) or replacing the list.
    void importMappings(const QList<AudioMapping>& imported, bool merge);

    // Drives the mapped parameters from new levels (see AudioMappingPass).
    void applyMappings(const AudioBandLevels& levels, EffectManager& effects) {
        pass_.apply(levels, mappings_, effects);
    }

Q_SIGNALS:
    void mappingsChanged();

private:
    void replaceAndSave(QList<AudioMapping> mappings);

    AudioMappingStore store_;
    AudioMappingPass pass_;
    QList<AudioMapping> mappings_;
};
