#pragma once

#include "platform/CancellableTask.h"
#include "playback/ActiveDeck.h"
#include "playback/IncomingSong.h"
#include "render/FastDeckSwitch.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>

class Arming;
class AudioOutput;
class Decks;
class EventLog;
class FastPath;
class GeneratorSources;
class MediaItem;
class MediaPlayer;
class PlaybackClock;
class PlaybackSettings;
class PlaybackState;
class Setlist;
class StageState;
class StandbyDeck;
class TextureSource;
class VideoAccess;
struct Choreography;
struct PlaybackLinks;
struct Song;

// Starting and stopping songs on the two decks: the trigger by note, the play on the standby
// deck with its cut or crossfade, the stop with its fade, the stop notes, the hard reset of both
// decks and the end of a song's item. A video song that is not waiting prerolled opens on the
// standby deck first and takes the screen once its first pictures are there; until then the
// song on screen plays on, and goes on untouched when the file cannot play. Main thread.
class DeckController : public QObject {
    Q_OBJECT

public:
    // The parts of playback the controller works on.
    struct Parts {
        Setlist& setlist;
        Decks& decks;
        PlaybackState& state;
        StageState& stage;
        VideoAccess& access;
        Arming& arming;
        StandbyDeck& standby;
        FastPath& fastPath;
        const AudioOutput& audio;
        const PlaybackSettings& settings;
        EventLog& eventLog;
        const PlaybackLinks& links;
        PlaybackClock& playbackClock;
        const GeneratorSources& generatorSources;
    };

    // The period of the stop fade (1/60 s), to the millisecond the timer keeps.
    static constexpr int stopFadeTickMs = 17;
    // The outgoing deck is paused this long after a crossfade ends, and a stop's clean-up comes
    // this long after its fade.
    static constexpr double settleTime = 0.05;

    explicit DeckController(Parts parts, QObject* parent = nullptr);

    // Plays the first song with the note; after aborting a running stop fade.
    void triggerNote(int note);
    // Plays the song with the id, whatever its note, the same way; nothing when no song has it.
    void triggerSong(const QUuid& songID);
    // Starts the song on the standby deck and makes that deck the active one, cutting or
    // crossfading (a crossfade only from a song on screen); then plays the song's choreography
    // or restores its saved effects. A video song not waiting prerolled does so once it has
    // opened.
    void playSong(const Song& song);
    // The video song opening on the standby deck, if any.
    const IncomingSong& incomingSong() const { return incoming_; }
    // The performer's stop: fades the output out and the idle image in, then stops both decks. A
    // song still on its way to the screen does not come in after it.
    void stopPlayback();
    // True when the note stops playback: the global stop note, or the playing song's own.
    bool handleStopNote(int note);
    // Stops a running stop fade and cancels the clean-up (or a pending pause) without running it.
    void cancelPendingStop();
    // Stops both decks at once, without a fade: nothing plays or opens, no song is current, no
    // deck holds file access, both decks show video sources again, and every song is idle but
    // the armed one. The opacities, the active deck and the standby preroll stay as they are.
    void resetPlayers();

private:
    friend class VideoPlayerModelTestAccess; // tests drive the stop fade's timers by hand

    // Ends the running choreography, and with it the camera's keep-alive.
    void stopChoreography();
    // A choreography with camera events starts the camera and keeps it running while it plays,
    // so the camera shows at once when an event switches its effect on.
    void keepCameraForChoreography(const Choreography& choreography);
    // A trigger during a stop fade ends the fade and starts from stopped decks (a song still on
    // its way after a clip's end goes on opening; the trigger's play replaces it or not).
    void abortStopFade(int note);
    void settleFastStart(int note);
    Song beginPlay(const Song& song);
    // The state of a song that neither starts nor plays now: armed when it is the armed one.
    ClipState restingState(const QUuid& songID) const;
    void setOutgoingClipState(const Song& song);
    void playVideoSong(const Song& song);
    // The opened song takes the screen from the running one.
    void playIncomingSong();
    void incomingSongFailed(const QString& reason);
    // Starts the song already on the target deck's player (prerolled there, or just opened),
    // and switches to it.
    void startVideoOnDeck(const Song& song, ActiveDeck target,
                          const std::optional<FastDeckSwitch::Switch>& firedSwitch);
    void playGeneratorSong(const Song& song);
    void awaitShader(const Song& song, const QString& file);
    // Publishes the play and makes the target deck the active one.
    void switchOver(const Song& song, ActiveDeck target);
    void crossfadeTo(ActiveDeck target, bool crossfades,
                     const std::shared_ptr<MediaPlayer>& outgoingPlayer,
                     const std::optional<FastDeckSwitch::Switch>& firedSwitch = std::nullopt);
    // A new song crossfades in only over a song on screen: after a stop (or during its fade) it
    // comes in from the idle image or black, as the fast path's switch does.
    bool showsSong() const;
    // The standby deck is in use while the outgoing picture fades out there, or while a song
    // opens there: the standby preroll waits meanwhile.
    void updateStandbyDeckUse();
    void finishPlay(const Song& song);
    void setDeckMapping(ActiveDeck deck, const QUuid& songID);
    void moveTimeObserver(ActiveDeck deck, const std::shared_ptr<MediaPlayer>& player);
    void removeTimeObserver();
    void observeItemEnd(const std::shared_ptr<MediaItem>& item, const Song& song,
                        const std::shared_ptr<MediaPlayer>& player);
    // The song's item ended, or its pictures stopped early for the reason given (told once in
    // the event log): it starts again or stops, as the song's looping says.
    void endItem(const Song& song, MediaPlayer& player, const QString& reason);
    // The stop of the clip on screen at its end, or when it fails.
    void stopEndedSong();
    // Tells the event log why the song's pictures stopped, once a play.
    void tellItemProblem(const Song& song, const QString& reason);
    // A song triggered but not yet on screen — opening on the standby deck, or waiting for its
    // shader — does not come in. True when one was opening.
    bool giveUpComingSong();
    // A song is on its way to the screen: one of those, or one that the fast path started and
    // the main thread has not taken over yet.
    bool isSongComing() const;
    // Fades the output out and the idle image in, then stops both decks; a song on its way to the
    // screen still comes in.
    void fadeOut();
    void stopFadeTick();
    void stopCleanup(std::optional<QUuid> songID);
    // resetPlayers(), but a song on its way to the screen still comes in.
    void resetDecks();

    Parts parts_;
    IncomingSong incoming_;
    // The outgoing deck's picture still fades out (until its pause).
    bool isOutgoingFading_ = false;
    // The end, early end and failure of the item on screen.
    std::array<QMetaObject::Connection, 3> itemConnections_;
    bool hasToldItemProblem_ = false;
    QMetaObject::Connection shaderWait_;
    int timeObserverToken_ = 0;
    std::weak_ptr<MediaPlayer> timeObserverPlayer_;
    CancellableTask pendingCleanupTask_; // the stop's clean-up, or a play's outgoing pause
    QTimer stopFadeTimer_;
    double stopFadeStart_ = 0;
    double stopFadeLength_ = 0;
};
