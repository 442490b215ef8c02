#pragma once

#include "effects-ui/PresetBinding.h"
#include "platform/NotificationCenter.h"
#include "triggers/MidiEffectMapping.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

class MidiEffectEngine;

// The rules of the MIDI effect manager panel, apart from its widgets: the add row (the typed
// note and the chosen preset), MIDI learn of a note for a preset, new presets, the mapping rows'
// edits, the preset chips' actions and the preset being edited. It keeps only what the panel is
// in the middle of; presets and mappings live in the engine, which stores every change at once.
//
// MIDI learn listens to "MidiNoteReceived", which every observer receives: the learned note
// still takes its ordinary road to the trigger router.
class MidiEffectManagerController : public QObject {
    Q_OBJECT

public:
    // One mapping as its row shows it.
    struct MappingRow {
        MidiEffectMapping mapping;
        QString presetName;
        bool isActive; // the preset has a running effect
    };

    explicit MidiEffectManagerController(MidiEffectEngine& engine, QObject* parent = nullptr);

    MidiEffectEngine& engine() const { return engine_; }

    // The add row. The chosen preset follows the preset list: it is the first preset until one
    // is chosen, and falls back to the first preset when the chosen one is deleted.
    const QString& newMappingNote() const { return newMappingNote_; }
    void setNewMappingNote(const QString& text);
    const std::optional<QUuid>& newMappingPresetID() const { return newMappingPresetID_; }
    void setNewMappingPresetID(const QUuid& presetID);
    bool canAdd() const;
    // Maps the typed note to the chosen preset (replacing any mapping of that note, and moving
    // it to the end of the list) and empties the note field. A text that is no MIDI note, or no
    // existing preset, adds nothing and keeps the text.
    void add();
    // "1 mapping", "0 mappings", "2 mappings": every mapping counts, also one without a row.
    QString countText() const;

    // The mappings whose preset exists, in the engine's order.
    QList<MappingRow> mappingRows() const;
    // A row's note changed to a note from 0 to 127: the mapping keeps its place, and any other
    // mapping of that note is replaced, as the add row does, so that no mapping lies dead
    // behind another of the same note.
    void changeMappingNote(const QUuid& mappingID, int note);
    void deleteMapping(const QUuid& mappingID);

    // MIDI learn: the next note received maps to the armed preset. Arming again only changes
    // the preset.
    bool isMidiLearnArmed() const { return pendingMappingPresetID_.has_value(); }
    void armMidiLearn(const QUuid& presetID);
    // The user information of one received note. A note that is missing, not an integer or
    // outside 0 to 127 (OSC can send any number) leaves learn armed and changes nothing.
    void takeNote(const QVariantMap& userInfo);

    // The preset chips.
    bool isMapped(const QUuid& presetID) const;
    // Plays the preset at full strength, without a mapping.
    void testPreset(const QUuid& presetID);
    // Deletes the preset and every mapping to it, at once.
    void deletePreset(const QUuid& presetID);

    // Appends "New Preset" (one-shot, 1 s, attack 0, sustain 1, release 0.5), stores it, opens
    // it in the editor and chooses it in the add row.
    void newPreset();
    // The preset open in the editor, if any; editPreset() opens one, finishEditing() closes it.
    const std::optional<QUuid>& editingPresetID() const { return editingPresetID_; }
    void editPreset(const QUuid& presetID);
    void finishEditing();
    // The editor's binding: it reads the engine's preset (the preset as it was opened once the
    // engine no longer holds it) and writes every change into the engine, which stores it.
    PresetBinding editingBinding() const;

Q_SIGNALS:
    void newMappingNoteChanged();
    void newMappingPresetIDChanged();
    void midiLearnChanged();
    void editingPresetChanged();

private:
    void followPresets();
    void addMapping(int note, const QUuid& presetID);

    MidiEffectEngine& engine_;
    QString newMappingNote_;
    std::optional<QUuid> newMappingPresetID_;
    std::optional<QUuid> pendingMappingPresetID_;
    std::optional<QUuid> editingPresetID_;
    MidiEffectPreset openedPreset_;
    NotificationCenter::Observer noteObserver_;
};
