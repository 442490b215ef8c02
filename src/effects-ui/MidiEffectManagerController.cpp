/*
 * Turns what the performer does in the panel into changes of the engine's presets and mappings.
 * The lists are worked on as copies: read from the engine, changed, handed back with a setter and
 * then stored with saveEffects(). The add row and MIDI learn both end in addMapping(), which
 * passes the new mapping to the engine. The add row's preset is kept as an id and looked up again
 * at use, since it can be deleted in between.
 */
#include "effects-ui/MidiEffectManagerController.h"

#include "effects-ui/MidiNoteFieldText.h"
#include "platform/NotificationNames.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiNoteUserInfo.h"
#include "triggers/NoteText.h"

#include <algorithm>

namespace {
// The highest velocity a MIDI note can have.
constexpr int fullVelocity = 127;

MidiEffectPreset makeNewPreset() {
    MidiEffectPreset preset;
    preset.name = QStringLiteral("New Preset");
    preset.mode = MidiEffectTriggerMode::oneShot;
    preset.duration = 1.0;
    preset.envelope = {0.0, 1.0, 0.5};
    return preset;
}
} // namespace

MidiEffectManagerController::MidiEffectManagerController(MidiEffectEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine) {
    noteObserver_ = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(NotificationName::midiNoteReceived),
        [this](const Notification& notification) { takeNote(notification.userInfo); });
    connect(&engine_, &MidiEffectEngine::presetsChanged, this,
            &MidiEffectManagerController::followPresets);
    // The engine may already hold presets that no signal will announce, so the first choice is
    // made by hand.
    followPresets();
}

void MidiEffectManagerController::setNewMappingNote(const QString& text) {
    newMappingNote_ = text;
    Q_EMIT newMappingNoteChanged();
}

// The id is taken unchecked: canAdd() refuses one without a preset, and followPresets() replaces
// it at the next change of the presets.
void MidiEffectManagerController::setNewMappingPresetID(const QUuid& presetID) {
    newMappingPresetID_ = presetID;
    Q_EMIT newMappingPresetIDChanged();
}

bool MidiEffectManagerController::canAdd() const {
    return MidiNoteFieldText::isValidMidiNoteText(newMappingNote_) && newMappingPresetID_ &&
           engine_.presetWithID(*newMappingPresetID_);
}

void MidiEffectManagerController::add() {
    if (!canAdd())
        return;
    // canAdd() has just parsed the same text and found the preset, so neither optional is empty
    // here.
    addMapping(*MidiNoteFieldText::note(newMappingNote_), *newMappingPresetID_);
    setNewMappingNote({});
}

QString MidiEffectManagerController::countText() const {
    const qsizetype count = engine_.mappings().size();
    return tr("%1 mapping").arg(count) + (count == 1 ? QString() : QStringLiteral("s"));
}

QList<MidiEffectManagerController::MappingRow> MidiEffectManagerController::mappingRows() const {
    QList<MappingRow> rows;
    for (const MidiEffectMapping& mapping : engine_.mappings()) {
        if (const MidiEffectPreset* preset = engine_.presetWithID(mapping.presetID))
            rows.append({mapping, preset->name, engine_.activePresetIDs().contains(preset->id)});
    }
    return rows;
}

void MidiEffectManagerController::changeMappingNote(const QUuid& mappingID, int note) {
    QList<MidiEffectMapping> mappings = engine_.mappings();
    const auto changed =
        std::find_if(mappings.begin(), mappings.end(),
                     [&](const MidiEffectMapping& m) { return m.id == mappingID; });
    if (changed == mappings.end() || !NoteText::isMidiNote(note))
        return;
    // The note is set before the removal because removeIf() can move elements and leave this
    // iterator invalid. With A on 60 and B on 64, changing A to 64 puts 64 on A and then drops B;
    // the id test spares A itself.
    changed->note = note;
    mappings.removeIf(
        [&](const MidiEffectMapping& m) { return m.note == note && m.id != mappingID; });
    engine_.setMappings(mappings);
    engine_.saveEffects();
}

void MidiEffectManagerController::deleteMapping(const QUuid& mappingID) {
    QList<MidiEffectMapping> mappings = engine_.mappings();
    mappings.removeIf([&](const MidiEffectMapping& m) { return m.id == mappingID; });
    engine_.setMappings(mappings);
    engine_.saveEffects();
}

void MidiEffectManagerController::armMidiLearn(const QUuid& presetID) {
    pendingMappingPresetID_ = presetID;
    Q_EMIT midiLearnChanged();
}

void MidiEffectManagerController::takeNote(const QVariantMap& userInfo) {
    if (!pendingMappingPresetID_)
        return;
    const auto note = MidiNoteUserInfo::integerEntry(userInfo, MidiNoteUserInfo::noteKey);
    if (!note || !NoteText::isMidiNote(*note))
        return;
    // The id is copied out and learn disarmed before the mapping is added, so that code reacting
    // to the engine's change already finds learn off. The signal follows when both are done.
    const QUuid presetID = *pendingMappingPresetID_;
    pendingMappingPresetID_.reset();
    addMapping(*note, presetID);
    Q_EMIT midiLearnChanged();
}

bool MidiEffectManagerController::isMapped(const QUuid& presetID) const {
    const QList<MidiEffectMapping> mappings = engine_.mappings();
    return std::any_of(mappings.cbegin(), mappings.cend(),
                       [&](const MidiEffectMapping& m) { return m.presetID == presetID; });
}

void MidiEffectManagerController::testPreset(const QUuid& presetID) {
    if (const MidiEffectPreset* preset = engine_.presetWithID(presetID))
        engine_.firePreset(*preset, fullVelocity);
}

void MidiEffectManagerController::deletePreset(const QUuid& presetID) {
    engine_.deletePreset(presetID);
}

void MidiEffectManagerController::newPreset() {
    const MidiEffectPreset preset = makeNewPreset();
    QList<MidiEffectPreset> presets = engine_.presets();
    presets.append(preset);
    engine_.setPresets(presets);
    engine_.saveEffects();
    // editPreset() looks the preset up in the engine, so it has to come after setPresets().
    editPreset(preset.id);
    setNewMappingPresetID(preset.id);
}

void MidiEffectManagerController::editPreset(const QUuid& presetID) {
    const MidiEffectPreset* preset = engine_.presetWithID(presetID);
    if (!preset)
        return;
    // The copy is made before the signal, because a listener builds its binding from it through
    // editingBinding().
    openedPreset_ = *preset;
    editingPresetID_ = presetID;
    Q_EMIT editingPresetChanged();
}

void MidiEffectManagerController::finishEditing() {
    editingPresetID_.reset();
    Q_EMIT editingPresetChanged();
}

PresetBinding MidiEffectManagerController::editingBinding() const {
    MidiEffectEngine* engine = &engine_;
    // The lambdas capture the engine and a copy of the preset, not this controller, so opening
    // another preset later leaves an existing binding on its own preset. The engine must outlive
    // the binding.
    const MidiEffectPreset opened = openedPreset_;
    return {[engine, opened] {
                const MidiEffectPreset* current = engine->presetWithID(opened.id);
                return current ? *current : opened;
            },
            [engine](const MidiEffectPreset& preset) { engine->updatePreset(preset); }};
}

// A choice that is empty or names a deleted preset becomes the first preset (or none).
void MidiEffectManagerController::followPresets() {
    if (newMappingPresetID_ && engine_.presetWithID(*newMappingPresetID_))
        return;
    const QList<MidiEffectPreset> presets = engine_.presets();
    const std::optional<QUuid> first =
        presets.isEmpty() ? std::nullopt : std::optional<QUuid>(presets.front().id);
    // With no presets and no choice both sides are empty and no signal goes out. A deleted choice
    // with an empty list compares empty against an id, so the choice is cleared and announced.
    if (first == newMappingPresetID_)
        return;
    newMappingPresetID_ = first;
    Q_EMIT newMappingPresetIDChanged();
}

void MidiEffectManagerController::addMapping(int note, const QUuid& presetID) {
    MidiEffectMapping mapping;
    mapping.note = note;
    mapping.presetID = presetID;
    mapping.velocityMode = MidiEffectVelocityMode::fixed;
    engine_.addEffectMapping(mapping);
}
