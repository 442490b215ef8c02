#pragma once

#include "playback/SongEdits.h"
#include "playback/SongSourceChange.h"
#include "sources/GeneratorType.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

class Arming;
class DeckController;
class EventLog;
class PlaybackState;
class Setlist;
class VideoAccess;
struct Song;

// The performer's edits of the setlist: adding songs of each kind, changing a song's source,
// moving, looping and renaming songs. An edit of a song that is armed or plays first disarms or
// stops it. Main thread.
class SetlistEditor {
public:
    SetlistEditor(Setlist& setlist, VideoAccess& access, Arming& arming, DeckController& controller,
                  const PlaybackState& state, EventLog& eventLog);

    void addVideoSongs(const QUrl& url, int note, bool isLooping);
    void addGeneratorSong(GeneratorType type, int note, bool isLooping);
    void addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping);
    void addISFSong(const QString& shaderName, int note, bool isLooping);
    void changeSongSource(const QUuid& songID, const SongSourceChange& change);
    // Moves the songs one place down (+1) or up (-1); selected songs never swap with each other.
    void moveSongs(const QList<QUuid>& songIDs, int offset);
    void toggleLoop(const QUuid& songID);
    void renameSong(const QUuid& songID, const QString& name);
    // The song editor's save: the choreography, name, note, stop note and looping flag, in that
    // order, each its own change of the song (five notifications). A song that plays keeps
    // playing; its next start plays the new choreography. False when no song has the id.
    bool saveEditedSong(const QUuid& songID, const SongEdits& edits);

private:
    // A new song named by its place in the list.
    Song makeSong(int note, bool isLooping) const;

    Setlist& setlist_;
    VideoAccess& access_;
    Arming& arming_;
    DeckController& controller_;
    const PlaybackState& state_;
    EventLog& eventLog_;
};
