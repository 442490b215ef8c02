/*
 * Holds presets and note mappings in memory and writes edits through to the settings. Construction
 * loads both lists and then adds the built-in presets if there are none. An edit changes a copy of
 * a list, hands it to the setter, which emits the change, and then calls saveEffects; the setters
 * alone do not save. Lookups return the first match as a pointer into the list, good only until
 * that list is replaced.
 */
#include "triggers/MidiEffectPresetStore.h"

#include "platform/EventLogSink.h"
#include "platform/Log.h"
#include "triggers/BuiltInMidiEffectPresets.h"

#include <algorithm>

namespace {

// The list with the first record of the same ID replaced in its place; none when no record has
// that ID.
template <class Record>
std::optional<QList<Record>> replacingRecord(QList<Record> records, const Record& record) {
    // The list came in by value, so writing through the iterator changes this copy and not the
    // caller's list.
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&record](const Record& r) { return r.id == record.id; });
    if (found == records.end())
        return std::nullopt;
    *found = record;
    return records;
}

} // namespace

MidiEffectPresetStore::MidiEffectPresetStore(UserDefaults& store, EventLogSink& eventLog,
                                             QObject* parent)
    : QObject(parent), presetList_(store, presetsKey()), mappingList_(store, mappingsKey()),
      eventLog_(eventLog) {
    // Loading must come first: seeding looks at presets_, and in the other order it would save the
    // built-in presets over the stored ones.
    loadEffects();
    seedDefaultPresets();
}

const QString& MidiEffectPresetStore::presetsKey() {
    static const QString key = QStringLiteral("MidiEffectEngine.presets.v1");
    return key;
}

const QString& MidiEffectPresetStore::mappingsKey() {
    static const QString key = QStringLiteral("MidiEffectEngine.mappings.v1");
    return key;
}

void MidiEffectPresetStore::setPresets(const QList<MidiEffectPreset>& presets) {
    presets_ = presets;
    Q_EMIT presetsChanged();
}

void MidiEffectPresetStore::setMappings(const QList<MidiEffectMapping>& mappings) {
    mappings_ = mappings;
    Q_EMIT mappingsChanged();
}

// Lists passed to setMappings may hold several mappings for one note; the first in list order then
// answers.
const MidiEffectMapping* MidiEffectPresetStore::mappingForNote(int note) const {
    const auto found = std::find_if(mappings_.cbegin(), mappings_.cend(),
                                    [note](const MidiEffectMapping& m) { return m.note == note; });
    return found == mappings_.cend() ? nullptr : &*found;
}

const MidiEffectPreset* MidiEffectPresetStore::presetWithID(const QUuid& id) const {
    const auto found = std::find_if(presets_.cbegin(), presets_.cend(),
                                    [&id](const MidiEffectPreset& p) { return p.id == id; });
    return found == presets_.cend() ? nullptr : &*found;
}

template <class Record>
std::optional<QList<Record>> MidiEffectPresetStore::loadList(const StoredRecordList& list) {
    // A list that cannot be decoded is logged and gives none, so the other list still loads. Other
    // exception types pass through.
    try {
        return list.load<Record>();
    } catch (const DecodingError& error) {
        const QString message =
            QStringLiteral("Stored MIDI effect %1 could not be read (%2); they are kept under "
                           "\"%3\"")
                .arg(&list == &presetList_ ? QStringLiteral("presets") : QStringLiteral("mappings"),
                     error.message(), list.unreadableKey());
        qCWarning(Log::effects()).noquote() << QStringLiteral("[MidiEffect] ") + message;
        eventLog_.appendLog(message, true);
        return std::nullopt;
    }
}

void MidiEffectPresetStore::loadEffects() {
    if (auto presets = loadList<MidiEffectPreset>(presetList_))
        setPresets(*presets);
    if (auto mappings = loadList<MidiEffectMapping>(mappingList_))
        setMappings(*mappings);
}

void MidiEffectPresetStore::saveEffects() {
    presetList_.save(presets_);
    mappingList_.save(mappings_);
}

void MidiEffectPresetStore::seedDefaultPresets() {
    // An empty stored list counts as having none, so after the last preset is deleted the built-in
    // ones return at the next construction.
    if (!presets_.isEmpty())
        return;
    setPresets(makeBuiltInMidiEffectPresets());
    saveEffects();
}

// Every mapping on the same note is removed before the new one goes to the end, so the new one is
// the only answer for that note.
void MidiEffectPresetStore::addEffectMapping(const MidiEffectMapping& mapping) {
    QList<MidiEffectMapping> mappings = mappings_;
    mappings.removeIf([&mapping](const MidiEffectMapping& m) { return m.note == mapping.note; });
    mappings.append(mapping);
    setMappings(mappings);
    saveEffects();
}

void MidiEffectPresetStore::updateEffectMapping(const MidiEffectMapping& mapping) {
    // An unknown id changes nothing: no signal and no save.
    if (auto mappings = replacingRecord(mappings_, mapping)) {
        setMappings(*mappings);
        saveEffects();
    }
}

void MidiEffectPresetStore::updatePreset(const MidiEffectPreset& preset) {
    if (auto presets = replacingRecord(presets_, preset)) {
        setPresets(*presets);
        saveEffects();
    }
}

// Mappings to the preset go with it, and both lists are saved together. presetDeleted comes last,
// so its listeners find the preset and its mappings already gone. An unknown id still saves and
// emits.
void MidiEffectPresetStore::deletePreset(const QUuid& id) {
    QList<MidiEffectPreset> presets = presets_;
    presets.removeIf([&id](const MidiEffectPreset& p) { return p.id == id; });
    setPresets(presets);
    QList<MidiEffectMapping> mappings = mappings_;
    mappings.removeIf([&id](const MidiEffectMapping& m) { return m.presetID == id; });
    setMappings(mappings);
    saveEffects();
    Q_EMIT presetDeleted(id);
}
