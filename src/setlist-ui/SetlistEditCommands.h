#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>

class QUndoStack;
class SetlistSelection;
struct SongSourceChange;
class VideoPlayerModel;

// The commands of the setlist: arming, previewing and stopping, moving the selection, deleting
// songs, switching a song between loop and one-shot, changing its note and its source, and the
// undo step of songs added. Each edit registers one step on the main window's undo history (when
// there is one), which puts back only what the edit changed:
// - undoing an add takes the added songs out again;
// - undoing a source change gives the song the source it had;
// - undoing a move restores the order of the songs, and nothing else they went through since;
// - undoing a delete puts the songs back at their positions (the end when the list has become
//   shorter) with the run-time state they have now, and leaves out, with a line in the event
//   log, a song whose note another song has taken meanwhile;
// - undoing a note change is refused, with a line in the event log, when another song has taken
//   the old note meanwhile.
// An edit the setlist editor refuses registers no step; a song it refuses to put back (the setlist
// holds the most songs a project may) is left out, the editor saying so in the event log.
// Replacing the whole setlist (a project load) clears the history. Main thread.
class SetlistEditCommands : public QObject {
    Q_OBJECT

public:
    SetlistEditCommands(VideoPlayerModel& videoModel, SetlistSelection& selection,
                        QUndoStack* undoStack, QObject* parent = nullptr);

    // Arms the one selected song, or disarms it when it is the armed one.
    void toggleArmSelected();
    void arm(const QUuid& songID);
    void disarm(const QUuid& songID);
    // Plays the song, whatever its note; nothing when it is not in the list.
    void preview(const QUuid& songID);
    void stop();

    // Moves the selected songs one place up (-1) or down (+1); they stay selected.
    void moveSelection(int offset);
    void deleteSelected();
    // Deletes the songs and empties the selection.
    void deleteSongs(const QSet<QUuid>& songIDs);
    void toggleLoop(const QUuid& songID);
    // Gives the song the note; the caller has checked it (NoteRules).
    void changeNote(const QUuid& songID, int note);
    void changeSource(const QUuid& songID, const SongSourceChange& change);
    // The songs were just added (by one choice of the performer): one step takes them out.
    void registerAdded(const QList<QUuid>& songIDs);

private:
    void registerStep(const QString& actionName, std::function<void()> restore);

    VideoPlayerModel& videoModel_;
    SetlistSelection& selection_;
    QPointer<QUndoStack> undoStack_;
};
