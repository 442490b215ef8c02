#pragma once

#include "playback/Song.h"
#include "playback/SongEdits.h"
#include "playback/SongSourceChange.h"
#include "sources/GeneratorType.h"

#include <QList>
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
class Setlist;
class VideoAccess;

// The performer's edits of the setlist: adding songs of each kind, changing a song's source,
// moving, looping and renaming songs. An edit of a song that is armed or plays first disarms or
// stops it. Main thread.
class SetlistEditor {
public:
    // A song taken out of the setlist, with the position it had when it was taken out.
    struct RemovedSong {
        qsizetype index;
        Song song;
    };

    SetlistEditor(Setlist& setlist, VideoAccess& access, Arming& arming, DeckController& controller,
                  const PlaybackState& state, FastPath& fastPath, EventLog& eventLog);

    void addVideoSongs(const QUrl& url, int note, bool isLooping);
    void addGeneratorSong(GeneratorType type, int note, bool isLooping);
    void addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping);
    void addISFSong(const QString& shaderName, int note, bool isLooping);
    // Gives the song its new source, disarmed, idle, and stopped first when it plays or opens.
    void changeSongSource(const QUuid& songID, const SongSourceChange& change);
    // Moves the songs one place down (+1) or up (-1); selected songs never swap with each other.
    void moveSongs(const QList<QUuid>& songIDs, int offset);
    void toggleLoop(const QUuid& songID);
    void setLooping(const QUuid& songID, bool isLooping);
    void renameSong(const QUuid& songID, const QString& name);
    // The song editor's save: the choreography, name, note, stop note and looping flag, in that
    // order, each its own change of the song (five notifications). A song that plays keeps
    // playing; its next start plays the new choreography. False when no song has the id.
    bool saveEditedSong(const QUuid& songID, const SongEdits& edits);
    // The armed song keeps its preroll: its new note starts it from then on.
    void setNote(const QUuid& songID, int note);
    void setStopNote(const QUuid& songID, std::optional<int> stopNote);

    // Takes the songs out, from the last position to the first. An armed one is disarmed first,
    // so that its note no longer starts it; one that plays goes on playing until it is stopped
    // or replaced, without its row. Bookmarks stay, for a song that comes back.
    QList<RemovedSong> removeSongs(const QSet<QUuid>& songIDs);
    // Puts a removed song back at the position (the end when the list has become shorter), with
    // the run-time state it has now: playing when it still plays, else idle. False, and nothing
    // changes, when a song with its id is in the list.
    bool reinsertSong(qsizetype index, Song song);

private:
    // A new song named by its place in the list.
    Song makeSong(int note, bool isLooping) const;

    Setlist& setlist_;
    VideoAccess& access_;
    Arming& arming_;
    DeckController& controller_;
    const PlaybackState& state_;
    FastPath& fastPath_;
    EventLog& eventLog_;
};
