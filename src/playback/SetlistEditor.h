#pragma once

#include "playback/Song.h"
#include "playback/SongEdits.h"
#include "playback/SongSourceChange.h"
#include "sources/GeneratorType.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class Arming;
class DeckController;
class EventLog;
class FastPath;
class PlaybackState;
class ProjectDocument;
class Setlist;
class VideoAccess;

// The performer's edits of the setlist: adding songs of each kind, changing a song's source,
// moving, looping and renaming songs. An edit of a song that is armed or plays first disarms or
// stops it. Main thread.
//
// While a project or bundle is being read (ProjectDocument::isLoading) the setlist takes no
// edit: the project takes its place once read, and an edit made meanwhile would be lost without a
// question. No song is added that would give the setlist more songs than a project may hold
// (ProjectFile::mostSongs), since such a show could be saved but never loaded again. An edit
// refused for either reason is told in the event log, with the reason.
class SetlistEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool takesEdits READ takesEdits NOTIFY takesEditsChanged)

public:
    // A song taken out of the setlist, with the position it had when it was taken out.
    struct RemovedSong {
        qsizetype index;
        Song song;
    };

    SetlistEditor(Setlist& setlist, VideoAccess& access, Arming& arming, DeckController& controller,
                  const PlaybackState& state, FastPath& fastPath, const ProjectDocument& project,
                  EventLog& eventLog);

    // No project or bundle is being read: the setlist takes edits.
    bool takesEdits() const;

    // Each add gives whether the song was added.
    bool addVideoSongs(const QUrl& url, int note, bool isLooping);
    bool addGeneratorSong(GeneratorType type, int note, bool isLooping);
    bool addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping);
    bool addISFSong(const QString& shaderName, int note, bool isLooping);
    // Gives the song its new source, disarmed, idle, and stopped first when it plays or opens.
    // False when the edit was refused.
    bool changeSongSource(const QUuid& songID, const SongSourceChange& change);
    // Moves the songs one place down (+1) or up (-1); selected songs never swap with each other.
    // False when the edit was refused.
    bool moveSongs(const QList<QUuid>& songIDs, int offset);
    // Puts the listed songs back in the listed order (Setlist::reorder). False when the edit was
    // refused.
    bool reorderSongs(const QList<QUuid>& order);
    // False when the edit was refused.
    bool toggleLoop(const QUuid& songID);
    void setLooping(const QUuid& songID, bool isLooping);
    void renameSong(const QUuid& songID, const QString& name);
    // The song editor's save: the choreography, name, note, stop note and looping flag, in that
    // order, each its own change of the song (five notifications). A song that plays keeps
    // playing; its next start plays the new choreography. False when no song has the id, or the
    // edit was refused.
    bool saveEditedSong(const QUuid& songID, const SongEdits& edits);
    // The armed song keeps its preroll: its new note starts it from then on. False when the edit
    // was refused.
    bool setNote(const QUuid& songID, int note);
    void setStopNote(const QUuid& songID, std::optional<int> stopNote);

    // Takes the songs out, from the last position to the first. An armed one is disarmed first,
    // so that its note no longer starts it; one that plays goes on playing until it is stopped
    // or replaced, without its row. Bookmarks stay, for a song that comes back. None when the
    // edit was refused.
    QList<RemovedSong> removeSongs(const QSet<QUuid>& songIDs);
    // Puts a removed song back at the position (the end when the list has become shorter), with
    // the run-time state it has now: playing when it still plays, else idle. False, and nothing
    // changes, when a song with its id is in the list, or the setlist refuses the song.
    bool reinsertSong(qsizetype index, Song song);

Q_SIGNALS:
    void takesEditsChanged();

private:
    // A new song named by its place in the list.
    Song makeSong(int note, bool isLooping) const;
    // Why the setlist takes no edit now; none when it takes one.
    std::optional<QString> editRefusal() const;
    // Why the setlist takes no song more now; none when it takes one.
    std::optional<QString> songRefusal() const;
    // Tells an edit refused now in the event log; false when it is taken.
    bool refusesEdit() const;
    // Tells a song the setlist does not take now in the event log, as the line with "%1" for the
    // song's name and "%2" for the reason; false when it is taken.
    bool refusesSong(const Song& song, const QString& line) const;
    // Appends the new song unless it is refused.
    bool addSong(Song song);

    Setlist& setlist_;
    VideoAccess& access_;
    Arming& arming_;
    DeckController& controller_;
    const PlaybackState& state_;
    FastPath& fastPath_;
    const ProjectDocument& project_;
    EventLog& eventLog_;
};
