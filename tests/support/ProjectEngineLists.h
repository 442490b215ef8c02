#pragma once

#include "audio/AudioMappingList.h"
#include "triggers/MidiEffectLists.h"

// The lists the audio-reactive and MIDI effect engines hand to a project and take from it, kept
// in plain lists (for the tests of layers that see the audio and trigger engines).
class AudioEngineLists final : public AudioMappingList {
public:
    QList<AudioMapping> list;
    QList<AudioMapping> mappings() const override { return list; }
    void setMappings(const QList<AudioMapping>& mappings) override { list = mappings; }
};

class MidiEngineLists final : public MidiEffectLists {
public:
    QList<MidiEffectPreset> presetList;
    QList<MidiEffectMapping> mappingList;
    QList<MidiEffectPreset> presets() const override { return presetList; }
    void setPresets(const QList<MidiEffectPreset>& presets) override { presetList = presets; }
    QList<MidiEffectMapping> mappings() const override { return mappingList; }
    void setMappings(const QList<MidiEffectMapping>& mappings) override { mappingList = mappings; }
};
