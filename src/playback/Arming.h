#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class EventLog;
class FastPath;
class OptimizedCopies;
class PlaybackSettings;
class PlaybackState;
class Setlist;
class StandbyDeck;
class VideoAccess;
struct Song;

// Arming: one song at a time is made ready to start at once. A video is checked in the
// background and prerolled on the standby deck; a generator is only marked. Main thread.
class Arming : public QObject {
    Q_OBJECT

public:
    // A video file that arming found playable, kept per song for its preroll and its play.
    struct PreloadedAsset {
        QString path;
    };

    Arming(Setlist& setlist, VideoAccess& access, const OptimizedCopies& copies,
           const PlaybackState& state, StandbyDeck& standby, FastPath& fastPath,
           const PlaybackSettings& settings, EventLog& eventLog, QObject* parent = nullptr);

    std::optional<QUuid> armedMappingID() const { return armedMappingID_; }
    const QHash<QUuid, PreloadedAsset>& preloadedAssets() const { return preloadedAssets_; }
    // Arms the song: the one armed before is disarmed, a video is loaded and prerolled.
    void armSong(const QUuid& songID);
    // Clears the armed song when it is this one, with its standby preroll and the file access
    // its arm took.
    // The id is taken by value: callers pass the armed id itself, which this clears.
    void disarmSong(QUuid songID);
    void toggleArm(const QUuid& songID);
    // With auto-arm on, arms the song after the given one (the first when it is not listed).
    void armNextAfter(const QUuid& songID);
    // Prerolls the armed video song again when the standby deck lost it (to a play, or a song that
    // opened there and did not play), once that deck is free; nothing when it waits there
    // already, is playing, or is not loaded.
    void prerollArmedSong();
    // Forgets every arm, preroll and loaded file at once, for a new setlist; the access holds
    // are given back with all the others by the caller.
    void forgetAll();

Q_SIGNALS:
    void armedMappingIDChanged();

private:
    void setArmedMappingID(std::optional<QUuid> songID);
    friend class VideoPlayerModelTestAccess; // tests set up an armed song directly

    void finishArmLoad(const Song& song, const PreloadedAsset& asset, bool isPlayable);
    // The song cannot be prepared: it is no longer armed, and the performer is told.
    void prerollFailed(const Song& song, const QString& reason);
    // Gives back the holds that arming took for the song, and no other.
    void releaseArmAccess(const QUuid& songID);

    Setlist& setlist_;
    VideoAccess& access_;
    const OptimizedCopies& copies_;
    const PlaybackState& state_;
    StandbyDeck& standby_;
    FastPath& fastPath_;
    const PlaybackSettings& settings_;
    EventLog& eventLog_;
    std::optional<QUuid> armedMappingID_;
    QHash<QUuid, PreloadedAsset> preloadedAssets_;
    // Access holds that arming took per song, given back by its disarm alone.
    QHash<QUuid, int> armAccessHolds_;
};
