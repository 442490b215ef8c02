#pragma once

#include "platform/StoredRecordList.h"
#include "triggers/MidiEffectLists.h"
#include "triggers/MidiEffectMapping.h"
#include "triggers/MidiEffectPreset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class EventLogSink;
class UserDefaults;

// The MIDI effect presets and the note mappings that fire them, kept in the settings store
// under "MidiEffectEngine.presets.v1" and "MidiEffectEngine.mappings.v1". Construction restores
// both lists and, when no preset is left, stores the built-in presets. Every editing operation
// stores both lists; a direct change of a list is stored by the caller's saveEffects(). Nothing
// is stored when the application ends. Main thread only.
//
// A stored list that cannot be read is left out (the presets are then seeded again), but not
// lost: its content is first kept under "<key>.unreadable" and one line in the performer's event
// log says so.
class MidiEffectPresetStore : public QObject, public MidiEffectLists {
    Q_OBJECT
    Q_PROPERTY(QList<MidiEffectPreset> presets READ presets WRITE setPresets NOTIFY presetsChanged)
    Q_PROPERTY(
        QList<MidiEffectMapping> mappings READ mappings WRITE setMappings NOTIFY mappingsChanged)

public:
    MidiEffectPresetStore(UserDefaults& store, EventLogSink& eventLog, QObject* parent = nullptr);

    static const QString& presetsKey();
    static const QString& mappingsKey();

    // All presets, in the order the editor shows them.
    QList<MidiEffectPreset> presets() const override { return presets_; }
    void setPresets(const QList<MidiEffectPreset>& presets) override;
    // All note mappings; for a note, the first mapping in this order counts.
    QList<MidiEffectMapping> mappings() const override { return mappings_; }
    void setMappings(const QList<MidiEffectMapping>& mappings) override;

    // The first mapping of the note, and the first preset with the ID; none when there is none.
    const MidiEffectMapping* mappingForNote(int note) const;
    const MidiEffectPreset* presetWithID(const QUuid& id) const;

    // Replaces each list by the stored one when it reads as a whole; stores nothing.
    void loadEffects();
    // Stores both lists. A list with a number that has no JSON form keeps its stored value.
    void saveEffects();
    // Fills an empty preset list with new built-in presets and stores both lists.
    void seedDefaultPresets();

    // Removes every mapping of the new mapping's note, appends it and stores.
    void addEffectMapping(const MidiEffectMapping& mapping);
    // Replaces the mapping with the same ID in its place and stores; an unknown ID changes and
    // stores nothing. The note is not checked against the other mappings.
    void updateEffectMapping(const MidiEffectMapping& mapping);
    // Replaces the preset with the same ID in its place and stores; an unknown ID changes and
    // stores nothing. Running effects keep their copy; the change applies from the next firing.
    void updatePreset(const MidiEffectPreset& preset);
    // Removes the preset and every mapping that fires it, stores, then announces
    // presetDeleted().
    void deletePreset(const QUuid& id);

Q_SIGNALS:
    // Sent after every assignment of the list, also of an equal one.
    void presetsChanged();
    void mappingsChanged();
    void presetDeleted(const QUuid& id);

private:
    template <class Record> std::optional<QList<Record>> loadList(const StoredRecordList& list);

    StoredRecordList presetList_;
    StoredRecordList mappingList_;
    QList<MidiEffectPreset> presets_;
    QList<MidiEffectMapping> mappings_;
    EventLogSink& eventLog_;
};
