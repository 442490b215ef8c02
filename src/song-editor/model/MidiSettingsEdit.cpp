/*
 * Keeps two copies of the fields, edited and saved; setters write only the edited one, and
 * comparing the two tells whether there are changes.
 */
#include "song-editor/model/MidiSettingsEdit.h"

#include "playback/Song.h"

MidiSettingsEdit::MidiSettingsEdit(const Song& song, QObject* parent)
    : QObject(parent), edited_{song.name, song.note, song.stopNote, song.isLooping},
      saved_(edited_) {}

void MidiSettingsEdit::setEditName(const QString& name) {
    edited_.name = name;
    Q_EMIT editNameChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void MidiSettingsEdit::setEditNote(int note) {
    edited_.note = note;
    Q_EMIT editNoteChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void MidiSettingsEdit::setEditStopNote(std::optional<int> note) {
    edited_.stopNote = note;
    Q_EMIT editStopNoteChanged();
    Q_EMIT hasMetadataChangesChanged();
}

void MidiSettingsEdit::setEditIsLooping(bool isLooping) {
    edited_.isLooping = isLooping;
    Q_EMIT editIsLoopingChanged();
    Q_EMIT hasMetadataChangesChanged();
}

bool MidiSettingsEdit::isStopNoteSameAsTrigger() const {
    // Without a stop note this is false.
    return edited_.stopNote && *edited_.stopNote == edited_.note;
}

void MidiSettingsEdit::markSaved() {
    // The fields keep their values, so only the comparison is announced.
    saved_ = edited_;
    Q_EMIT hasMetadataChangesChanged();
}

void MidiSettingsEdit::revert() {
    // Going through the setters tells the views about each field.
    setEditName(saved_.name);
    setEditNote(saved_.note);
    setEditStopNote(saved_.stopNote);
    setEditIsLooping(saved_.isLooping);
}
