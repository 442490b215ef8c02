#pragma once

#include "triggers/MidiEffectMapping.h"
#include "triggers/MidiEffectPreset.h"

#include <QList>

// The MIDI effect engine's presets and note mappings, as a project file carries them: read when
// a project is saved, replaced when a loaded project holds them. Replacing a list does not store
// it in the settings; only the engine's own save does.
class MidiEffectLists {
public:
    virtual ~MidiEffectLists() = default;

    virtual QList<MidiEffectPreset> presets() const = 0;
    virtual void setPresets(const QList<MidiEffectPreset>& presets) = 0;
    virtual QList<MidiEffectMapping> mappings() const = 0;
    virtual void setMappings(const QList<MidiEffectMapping>& mappings) = 0;
};
