/*
 * Carries out the setlist's editing and playback commands and makes the edits undoable. An edit
 * notes the old state, asks the `SetlistEditor` to make the change, and registers a step only if
 * the editor reports success. The step's closure puts the old state back through the same editor,
 * finding songs by id because pointers into the list may not outlive a change. Arming, preview and
 * stop go straight to the video model and leave no step.
 */
#include "setlist-ui/SetlistEditCommands.h"

#include "playback/VideoPlayerModel.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistUndoStep.h"

#include <QUndoStack>

#include <algorithm>

namespace {

// Another song than the one with the id that the note starts, or null.
const Song* otherSongWithNote(const QList<Song>& songs, int note, const QUuid& songID) {
    // The result points into the given list, so it is to be used before that list changes.
    const auto found = std::find_if(songs.cbegin(), songs.cend(), [&](const Song& song) {
        return song.id != songID && song.note == note;
    });
    return found == songs.cend() ? nullptr : &*found;
}

} // namespace

SetlistEditCommands::SetlistEditCommands(VideoPlayerModel& videoModel, SetlistSelection& selection,
                                         QUndoStack* undoStack, QObject* parent)
    : QObject(parent), videoModel_(videoModel), selection_(selection), undoStack_(undoStack) {
    // The steps refer to songs of the list they were made on.
    connect(&videoModel_.setlist(), &Setlist::songsChanged, this, [this] {
        if (undoStack_)
            undoStack_->clear();
    });
}

// Without an undo stack the edit stands and the closure is dropped. `push` takes ownership of the
// step and calls its `redo()` at once, when the edits made in this class are already done.
void SetlistEditCommands::registerStep(const QString& actionName, std::function<void()> restore) {
    if (undoStack_)
        undoStack_->push(new SetlistUndoStep(actionName, std::move(restore)));
}

void SetlistEditCommands::toggleArmSelected() {
    // The count check also guards the dereference: an empty set has no first element.
    if (selection_.count() == 1)
        videoModel_.arming().toggleArm(*selection_.ids().cbegin());
}

void SetlistEditCommands::arm(const QUuid& songID) {
    videoModel_.arming().armSong(songID);
}

void SetlistEditCommands::disarm(const QUuid& songID) {
    videoModel_.arming().disarmSong(songID);
}

void SetlistEditCommands::preview(const QUuid& songID) {
    videoModel_.controller().triggerSong(songID);
}

void SetlistEditCommands::stop() {
    videoModel_.stopPlayback();
}

void SetlistEditCommands::moveSelection(int offset) {
    if (selection_.count() == 0)
        return;
    QList<QUuid> order;
    // The whole order is saved before the move, so undo needs no reverse offset and is right even
    // for songs that couldn't move the full distance.
    for (const Song& song : videoModel_.setlist().songs())
        order.append(song.id);
    SetlistEditor& editor = videoModel_.editor();
    if (editor.moveSongs(selection_.ids().values(), offset))
        registerStep(tr("Reorder Setlist"), [&editor, order] { editor.reorderSongs(order); });
}

void SetlistEditCommands::deleteSelected() {
    deleteSongs(selection_.ids());
}

void SetlistEditCommands::deleteSongs(const QSet<QUuid>& songIDs) {
    // Each removed entry carries its song and old position, which is what undo needs. The
    // selection is cleared even when nothing was removed.
    const QList<SetlistEditor::RemovedSong> removed = videoModel_.editor().removeSongs(songIDs);
    selection_.clear();
    if (removed.isEmpty())
        return;
    registerStep(tr("Delete Songs"), [&model = videoModel_, removed] {
        // From the lowest position up, so that each lands where it was; a song left out moves
        // those after it up by one.
        qsizetype leftOut = 0;
        // Say songs came from positions 1, 3 and 4. If the first is refused, `leftOut` is 1 and
        // the others go in at 2 and 3, keeping their places relative to the songs around them.
        for (auto entry = removed.crbegin(); entry != removed.crend(); ++entry) {
            const Song& song = entry->song;
            // The note may have been given to another song since the deletion. That song keeps it,
            // and the refusal is logged while the rest are still restored.
            if (const Song* other =
                    otherSongWithNote(model.setlist().songs(), song.note, song.id)) {
                model.appendLog(tr("Not restored: %1 — note %2 is used by %3")
                                    .arg(song.displayName())
                                    .arg(song.note)
                                    .arg(other->displayName()),
                                true);
                ++leftOut;
                continue;
            }
            // A song the editor won't take back shifts the later ones just like a refused note.
            if (!model.editor().reinsertSong(entry->index - leftOut, song))
                ++leftOut;
        }
    });
}

void SetlistEditCommands::toggleLoop(const QUuid& songID) {
    SetlistEditor& editor = videoModel_.editor();
    const Song* song = videoModel_.setlist().song(songID);
    if (!song) {
        editor.toggleLoop(songID);
        return;
    }
    // Copied before the edit, after which `song` may no longer hold the old value.
    const bool wasLooping = song->isLooping;
    if (!editor.toggleLoop(songID))
        return;
    // Undo sets the remembered mode instead of toggling again, so its result doesn't depend on the
    // mode at that moment.
    registerStep(tr("Toggle Loop"),
                 [&editor, songID, wasLooping] { editor.setLooping(songID, wasLooping); });
}

void SetlistEditCommands::changeNote(const QUuid& songID, int note) {
    const Song* song = videoModel_.setlist().song(songID);
    // An unchanged note would otherwise leave an undo step that does nothing.
    if (!song || song->note == note)
        return;
    const int oldNote = song->note;
    if (!videoModel_.editor().setNote(songID, note))
        return;
    registerStep(tr("Edit Note"), [&model = videoModel_, songID, oldNote] {
        if (!model.setlist().song(songID))
            return;
        // If a song went from 60 to 62 and another holds 60 by now, undo leaves both as they are
        // and logs why.
        if (const Song* other = otherSongWithNote(model.setlist().songs(), oldNote, songID)) {
            model.appendLog(
                tr("Undo refused: note %1 is used by %2").arg(oldNote).arg(other->displayName()),
                true);
            return;
        }
        model.editor().setNote(songID, oldNote);
    });
}

void SetlistEditCommands::changeSource(const QUuid& songID, const SongSourceChange& change) {
    const Song* song = videoModel_.setlist().song(songID);
    if (!song)
        return;
    // Taken before the edit as a change in its own right, so undo applies it with the same call.
    const SongSourceChange before = SongSourceChange::of(*song);
    SetlistEditor& editor = videoModel_.editor();
    if (!editor.changeSongSource(songID, change))
        return;
    registerStep(tr("Change Source"),
                 [&editor, songID, before] { editor.changeSongSource(songID, before); });
}

// Adds nothing itself: it takes the ids of songs and makes their addition undoable. An empty list
// leaves no step.
void SetlistEditCommands::registerAdded(const QList<QUuid>& songIDs) {
    if (songIDs.isEmpty())
        return;
    const QSet<QUuid> added(songIDs.cbegin(), songIDs.cend());
    registerStep(songIDs.size() == 1 ? tr("Add Song") : tr("Add Songs"),
                 [&editor = videoModel_.editor(), &selection = selection_, added] {
                     // Undo also drops the removed ids from the selection and keeps the other
                     // selected songs.
                     editor.removeSongs(added);
                     selection.setIDs(selection.ids() - added);
                 });
}
