#pragma once

#include "platform/CancellableTask.h"
#include "platform/HostClock.h"
#include "platform/media/AudioSink.h"
#include "playback/ActiveDeck.h"
#include "playback/AudioDeviceManager.h"
#include "playback/AudioOutputDevice.h"
#include "playback/ClipState.h"
#include "playback/FastPathNotes.h"
#include "playback/LogEntry.h"
#include "playback/Song.h"
#include "playback/SongSourceChange.h"
#include "playback/VideoBookmarkStore.h"
#include "render/OpacityFade.h"
#include "triggers/SongTriggerTarget.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

class AudioLevelSource;
class AudioMappingList;
class AudioOutputDeviceList;
class ChoreographyEngine;
class EffectManager;
class FileDialogs;
class MediaItem;
class MediaPlayer;
class MidiEffectEngine;
class MidiEffectLists;
class TextureSource;
class TriggerRouter;
class UserDefaults;

// The hub of playback: the setlist, the two decks and the opacities with which the output
// composes them and the idle image, the playback settings, the performer's event log, the file
// access of video songs, the project file and the setlist edits.
//
// One instance lives on the main thread for the whole run. Every assignment of a published
// field emits `changed()`, also when the value is the same; construction emits nothing. The
// persisted settings are read once at construction; afterwards each setter writes its key at
// once and the store only follows the fields.
class VideoPlayerModel : public QObject, public SongTriggerTarget {
    Q_OBJECT
    Q_PROPERTY(ActiveDeck activeDeck READ activeDeck NOTIFY changed)
    Q_PROPERTY(double opacityA READ opacityA NOTIFY changed)
    Q_PROPERTY(double opacityB READ opacityB NOTIFY changed)
    Q_PROPERTY(double masterOpacity READ masterOpacity NOTIFY changed)
    Q_PROPERTY(double logoOpacity READ logoOpacity NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY changed)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setIsMuted NOTIFY changed)
    Q_PROPERTY(QString selectedAudioDeviceID READ selectedAudioDeviceID WRITE
                   setSelectedAudioDeviceID NOTIFY changed)
    Q_PROPERTY(bool autoArmNext READ autoArmNext WRITE setAutoArmNext NOTIFY changed)
    Q_PROPERTY(bool confirmBlackout READ confirmBlackout WRITE setConfirmBlackout NOTIFY changed)
    Q_PROPERTY(bool showFallbackAfterFirstPlay READ showFallbackAfterFirstPlay WRITE
                   setShowFallbackAfterFirstPlay NOTIFY changed)
    Q_PROPERTY(
        bool isCrossfadeEnabled READ isCrossfadeEnabled WRITE setIsCrossfadeEnabled NOTIFY changed)
    Q_PROPERTY(
        double crossfadeDuration READ crossfadeDuration WRITE setCrossfadeDuration NOTIFY changed)
    Q_PROPERTY(bool optimizeOnImport READ optimizeOnImport WRITE setOptimizeOnImport NOTIFY changed)
    Q_PROPERTY(double stopFadeOutDuration READ stopFadeOutDuration WRITE setStopFadeOutDuration
                   NOTIFY changed)
    Q_PROPERTY(double videoLatencyOffset READ videoLatencyOffset WRITE setVideoLatencyOffset NOTIFY
                   changed)
    Q_PROPERTY(
        bool isLatencyMeasuring READ isLatencyMeasuring WRITE setIsLatencyMeasuring NOTIFY changed)
    Q_PROPERTY(bool hasPlayedAtLeastOnce READ hasPlayedAtLeastOnce WRITE setHasPlayedAtLeastOnce
                   NOTIFY changed)
    Q_PROPERTY(qint64 songsNeedingReauthorization READ songsNeedingReauthorization NOTIFY changed)
    Q_PROPERTY(QImage fallbackImage READ fallbackImage WRITE setFallbackImage NOTIFY changed)

public:
    // The song whose item waits prerolled on a deck.
    struct PrerolledDeck {
        QUuid songID;
        ActiveDeck deck;
    };
    // What the MIDI input thread needs to start the prerolled song by its note at once.
    struct PrerolledSnapshot {
        int note = 0;
        QUuid songID;
        std::shared_ptr<MediaPlayer> player;
    };
    // A video file that arming found playable, kept per song for its preroll and its play.
    struct PreloadedAsset {
        QString path;
    };
    // What the model reads of the machine; tests put their own clock, sound outputs and device
    // list here.
    struct Platform {
        const Clock* clock = &HostClock::shared();
        AudioSinkFactory audioSinks;                         // none: the real sound output
        std::shared_ptr<AudioOutputDeviceList> audioDevices; // none: the system's devices
    };

    // The settings key of the idle image's bookmark; the stage settings write it.
    static const QString fallbackBookmarkKey;
    // The file type the project panels offer.
    static const QString projectFileFilter;
    // The entries the event log keeps, newest first.
    static constexpr qsizetype logCapacity = 100;
    // The periods of the playback clock (1/30 s) and of the stop fade (1/60 s), to the
    // millisecond the timers keep.
    static constexpr int playbackClockPeriodMs = 33;
    static constexpr int stopFadeTickMs = 17;
    // The outgoing deck is paused this long after a crossfade ends, and a stop's clean-up
    // comes this long after its fade.
    static constexpr double settleTime = 0.05;

    explicit VideoPlayerModel(UserDefaults& defaults, QObject* parent = nullptr);
    VideoPlayerModel(UserDefaults& defaults, Platform platform, QObject* parent = nullptr);
    ~VideoPlayerModel() override;

    // --- Decks ---
    const std::shared_ptr<MediaPlayer>& playerA() const { return playerA_; }
    const std::shared_ptr<MediaPlayer>& playerB() const { return playerB_; }
    const std::shared_ptr<MediaPlayer>& player(ActiveDeck deck) const;
    // The picture source each deck's renderer draws from: a video source over the deck's player,
    // made on first read, until playback puts another source there.
    std::shared_ptr<TextureSource> textureSourceA();
    std::shared_ptr<TextureSource> textureSourceB();
    // The song loaded on each deck.
    std::optional<QUuid> deckA_MappingID() const { return deckA_MappingID_; }
    std::optional<QUuid> deckB_MappingID() const { return deckB_MappingID_; }
    // The standby deck's prerolled song, and its deck alone for the views.
    std::optional<PrerolledDeck> prerolledDeck() const { return prerolledDeck_; }
    std::optional<ActiveDeck> prerolledStandbyDeck() const { return prerolledStandbyDeck_; }
    // A copy of the fast-path record; any thread.
    std::optional<PrerolledSnapshot> fastPathSnapshot() const;
    // Stops both decks at once, without a fade: nothing plays, no song is current, no deck holds
    // file access, both decks show video sources again, and every song is idle but the armed
    // one. The opacities, the active deck and the standby preroll stay as they are.
    void resetPlayers();

    // --- Playing ---
    // Plays the first song with the note; after aborting a running stop fade.
    void triggerNote(int note) override;
    // Starts the song on the standby deck and makes that deck the active one, cutting or
    // crossfading; then plays the song's choreography or restores its saved effects.
    void playSong(const Song& song);
    // Fades the output out and the idle image in, then stops both decks.
    void stopPlayback();
    // True when the note stops playback: the global stop note, or the playing song's own.
    bool handleStopNote(int note) override;
    // Stops a running stop fade and cancels the clean-up (or a pending pause) without running it.
    void cancelPendingStop();
    // The opacity at which the output draws a deck now: the model holds the values a switch
    // ends at, and a crossfade moves the drawn values there linearly over its length.
    double drawnDeckOpacity(ActiveDeck deck, double hostTime) const;
    // That crossfade of the deck, on clock(): the views that draw the decks take it at the time
    // each of their pictures is shown.
    OpacityFade deckOpacityFade(ActiveDeck deck) const;
    // The clock of the model's fades and timing.
    const Clock& clock() const { return clock_; }
    // Whether the 1/30 s playback clock runs.
    bool isPlaybackClockRunning() const { return choreographyTimer_.isActive(); }
    // Runs one tick of the playback clock: the choreography at the song's time, the MIDI
    // effects, then the generator's audio levels.
    void choreographyTick();
    // Hands the audio-reactive engine's levels to the generator on screen.
    void pushAudioLevelsToGenerator();

    // --- Standby deck and fast path ---
    // Prepares the armed song on the standby deck so that its note starts it at once.
    void prerollStandbyDeck(const Song& song, const PreloadedAsset& asset);
    // Any thread (the MIDI input thread): starts the prerolled standby player when it holds a
    // song with this note and nothing takes the note first. True when it started it.
    bool firePrerolledFastPath(int note);
    // Recomputes which notes the fast path may start: none while MIDI learn waits for a note;
    // never a stop note that would be taken, nor a note mapped to a MIDI effect.
    void refreshFastPathNotes();

    // --- Opacities and playback state ---
    ActiveDeck activeDeck() const { return activeDeck_; }
    double opacityA() const { return opacityA_; }
    double opacityB() const { return opacityB_; }
    double masterOpacity() const { return masterOpacity_; }
    double logoOpacity() const { return logoOpacity_; }
    bool isPlaying() const { return isPlaying_; }
    double currentTime() const { return currentTime_; }
    double duration() const { return duration_; }
    bool isStopping() const { return isStopping_; }
    const std::optional<Song>& currentSong() const { return currentSong_; }

    // --- Settings, stored on every assignment ---
    double volume() const { return volume_; }
    void setVolume(double volume);
    bool isMuted() const { return isMuted_; }
    void setIsMuted(bool isMuted);
    // Empty for the system's default output.
    QString selectedAudioDeviceID() const { return selectedAudioDeviceID_; }
    void setSelectedAudioDeviceID(const QString& deviceID);
    const QList<AudioOutputDevice>& audioOutputDevices() const { return audioOutputDevices_; }
    bool autoArmNext() const { return autoArmNext_; }
    void setAutoArmNext(bool isOn);
    bool confirmBlackout() const { return confirmBlackout_; }
    void setConfirmBlackout(bool isOn);
    bool showFallbackAfterFirstPlay() const { return showFallbackAfterFirstPlay_; }
    void setShowFallbackAfterFirstPlay(bool isOn);
    bool isCrossfadeEnabled() const { return isCrossfadeEnabled_; }
    void setIsCrossfadeEnabled(bool isOn);
    double crossfadeDuration() const { return crossfadeDuration_; } // milliseconds
    void setCrossfadeDuration(double milliseconds);
    bool optimizeOnImport() const { return optimizeOnImport_; }
    void setOptimizeOnImport(bool isOn);
    // None removes the stored key.
    std::optional<int> globalStopNote() const { return globalStopNote_; }
    void setGlobalStopNote(std::optional<int> note);
    double stopFadeOutDuration() const { return stopFadeOutDuration_; } // milliseconds
    void setStopFadeOutDuration(double milliseconds);
    double videoLatencyOffset() const { return videoLatencyOffset_; } // seconds
    void setVideoLatencyOffset(double seconds);

    // --- Stage state ---
    bool isLatencyMeasuring() const { return isLatencyMeasuring_; }
    void setIsLatencyMeasuring(bool isMeasuring);
    bool hasPlayedAtLeastOnce() const { return hasPlayedAtLeastOnce_; }
    void setHasPlayedAtLeastOnce(bool hasPlayed);
    // The idle image shown while nothing plays; null when there is none.
    const QImage& fallbackImage() const { return fallbackImage_; }
    void setFallbackImage(const QImage& image);
    // Whether the output draws the idle image (at `logoOpacity`): there is one, and it is not
    // held back until the first play of the session.
    bool showsFallbackImage() const;
    // Loads the idle image from its stored bookmark; silent when there is none or it fails.
    void loadFallbackImage();

    // --- Setlist ---
    const QList<Song>& songs() const { return songs_; }
    void setSongs(const QList<Song>& songs);
    // Sets the state of the first song with the id; nothing when no song has it.
    void setClipState(const QUuid& songID, ClipState state);
    std::optional<QString> loadedProjectName() const { return loadedProjectName_; }

    // --- Event log ---
    const QList<LogEntry>& logHistory() const { return logHistory_; }
    void appendLog(const QString& message, bool isError = false);
    void clearLogHistory();
    // "MM:SS" of a media time, minutes not wrapping at 60 (3725 s is "62:05").
    static QString formatTime(double seconds);

    // --- File access of video songs ---
    static QString bookmarkPathKey(const QString& path) {
        return VideoBookmarkStore::pathKey(path);
    }
    // The URL to play a song from, taking one access hold on it when it came from the song's
    // bookmark. None when the file cannot be read, or a video song names no local file.
    std::optional<QUrl> resolvePlaybackURL(const Song& song);
    // Gives back one access hold of the song; nothing when it holds none.
    void releaseSongAccess(const QUuid& songID);
    void releaseAllAccess();
    const QHash<QUuid, qint64>& accessHoldCountByID() const { return accessHoldCountByID_; }
    const QHash<QUuid, QUrl>& accessURLByID() const { return accessURLByID_; }
    // A song read from a project file, idle, with its stored bookmark looked up.
    Song resolveSongBookmark(const Song& song) const;
    // Refreshes stale bookmarks and counts the video songs whose file needs access granted again.
    void refreshStaleBookmarks();
    qint64 songsNeedingReauthorization() const { return songsNeedingReauthorization_; }
    // Asks for the folder holding the videos and bookmarks every song file inside it.
    void reauthorizeVideoAccess();

    // --- Setlist editing ---
    void addVideoSongs(const QUrl& url, int note, bool isLooping);
    void addGeneratorSong(GeneratorType type, int note, bool isLooping);
    void addCustomGeneratorSong(const QString& kernelName, int note, bool isLooping);
    void addISFSong(const QString& shaderName, int note, bool isLooping);
    void changeSongSource(const QUuid& songID, const SongSourceChange& change);
    // Moves the songs one place down (+1) or up (-1); selected songs never swap with each other.
    void moveSongs(const QList<QUuid>& songIDs, int offset);
    void toggleLoop(const QUuid& songID);
    void renameSong(const QUuid& songID, const QString& name);
    // The lowest note 0…127 that no song uses; 127 when all are used.
    int nextFreeNote() const;

    // --- Arming ---
    std::optional<QUuid> armedMappingID() const { return armedMappingID_; }
    const QHash<QUuid, PreloadedAsset>& preloadedAssets() const { return preloadedAssets_; }
    // Arms the song: the one armed before is disarmed, a video is loaded and prerolled.
    void armSong(const QUuid& songID);
    // Clears the armed song when it is this one, with its standby preroll and the file access
    // its arm took.
    void disarmSong(const QUuid& songID);
    void toggleArm(const QUuid& songID);
    // With auto-arm on, arms the song after the given one (the first when it is not listed).
    void armNextAfter(const QUuid& songID);

    // --- Audio output ---
    // Rebuilds the device list ("System Default" first) and drops a selection that is gone.
    void refreshAudioOutputDevices();
    // Runs after the system's devices changed: falls back to the default output when the
    // chosen device is gone, and tells the performer.
    void handleAudioDeviceLoss();

    // --- Links, set when the application wires its managers (not owned) ---
    EffectManager* effectManager() const;
    void setEffectManager(EffectManager* manager);
    // The one link the model owns.
    ChoreographyEngine* choreographyEngine() const { return choreographyEngine_.get(); }
    void setChoreographyEngine(std::shared_ptr<ChoreographyEngine> engine);
    MidiEffectEngine* midiEffectEngine() const;
    void setMidiEffectEngine(MidiEffectEngine* engine);
    void setAudioReactiveEngine(AudioLevelSource* engine) { audioReactiveEngine_ = engine; }
    // The router whose MIDI learn the fast path gives way to.
    void setTriggerRouter(TriggerRouter* router);

    // --- Project file ---
    // Each engine is optional: without one, its lists are neither saved nor replaced.
    void saveProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    void loadProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    // The panels that the project commands and re-authorisation ask with.
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

Q_SIGNALS:
    // Any published field was assigned.
    void changed();

private:
    friend class VideoPlayerModelTestAccess; // tests set up decks and standby records directly

    Song beginPlay(const Song& song);
    void setOutgoingClipState(const Song& song);
    void playVideoSong(const Song& song);
    void playGeneratorSong(const Song& song);
    std::shared_ptr<TextureSource> makeGeneratorSource(const Song& song);
    // Publishes the play and makes the target deck the active one; true when a song had played
    // (or a stop was given) before, so that the decks may crossfade.
    bool switchOver(const Song& song, ActiveDeck target);
    void crossfadeTo(ActiveDeck target, bool hadPlayed,
                     const std::shared_ptr<MediaPlayer>& outgoingPlayer);
    void setDeckOpacities(double opacityA, double opacityB, double length);
    void finishPlay(const Song& song);
    void setDeckMapping(ActiveDeck deck, const QUuid& songID);
    void startChoreographyTimer();
    void stopPlaybackClock();
    void watchItemStatus(const std::shared_ptr<MediaItem>& item,
                         const std::shared_ptr<MediaPlayer>& player, const QUuid& songID);
    void itemBecameReady(const std::shared_ptr<MediaPlayer>& player);
    void itemFailedToLoad(const MediaItem& item, const QUuid& songID);
    void moveTimeObserver(ActiveDeck deck, const std::shared_ptr<MediaPlayer>& player);
    void observeItemEnd(const std::shared_ptr<MediaItem>& item, const Song& song,
                        const std::shared_ptr<MediaPlayer>& player);
    void stopFadeTick();
    void stopCleanup(std::optional<QUuid> songID);
    void stopPrerollObservation();
    void prerollFinished(const Song& song, ActiveDeck deck,
                         const std::shared_ptr<MediaPlayer>& standby);
    void prerollFailed(const Song& song, const QString& reason);
    void finishArmLoad(const Song& song, const PreloadedAsset& asset, bool isPlayable);
    void releaseArmAccess(const QUuid& songID);
    void clearFastPathFired();

    template <class T> void assign(T& field, T value) {
        field = std::move(value);
        Q_EMIT changed();
    }
    // Assigns a persisted setting and writes it under its key at once.
    template <class T> void assignStored(T& field, T value, const QString& key);
    void readSettings();
    std::shared_ptr<TextureSource>& textureSourceField(ActiveDeck deck);
    std::shared_ptr<TextureSource> textureSource(ActiveDeck deck);
    bool isPlayingSong(const QUuid& songID) const;
    void setPrerolledDeck(std::optional<PrerolledDeck> prerolled);
    // Takes the prerolled item off the standby deck (unless its song plays) and forgets every
    // record of it, the fast path's included.
    void clearStandbyPreroll();
    void applyVolume();
    void applyOutputDevice();
    void applyPlayerVolume(MediaPlayer& player) const;
    void setSongsNeedingReauthorization(qint64 count);
    void setLoadedProjectName(const QString& name);
    // The first song with the id, or none.
    Song* findSong(const QUuid& songID);
    // Whether any song but `exceptSongID` plays the file at `path`.
    bool isPathUsedByAnotherSong(const QString& path, const QUuid& exceptSongID) const;
    void appendSong(Song song);
    Song makeSong(int note, bool isLooping) const;
    // A bookmark of the song's file stored under both keys; none when it cannot be made.
    std::optional<QByteArray> bookmarkVideo(const QUuid& songID, const QUrl& url);

    UserDefaults& defaults_;
    const Clock& clock_;
    VideoBookmarkStore bookmarks_;
    std::unique_ptr<FileDialogs> fileDialogs_;

    const std::shared_ptr<MediaPlayer> playerA_;
    const std::shared_ptr<MediaPlayer> playerB_;
    std::shared_ptr<TextureSource> textureSourceA_;
    std::shared_ptr<TextureSource> textureSourceB_;

    ActiveDeck activeDeck_ = ActiveDeck::A;
    double opacityA_ = 1.0;
    double opacityB_ = 0.0;
    double masterOpacity_ = 1.0;
    double logoOpacity_ = 1.0;
    bool isPlaying_ = false;
    double currentTime_ = 0;
    double duration_ = 0;
    double volume_ = 1.0;
    bool isMuted_ = false;
    QString selectedAudioDeviceID_;
    QList<AudioOutputDevice> audioOutputDevices_;
    bool autoArmNext_ = false;
    bool confirmBlackout_ = true;
    bool showFallbackAfterFirstPlay_ = false;
    bool isCrossfadeEnabled_ = false;
    double crossfadeDuration_ = 500;
    bool optimizeOnImport_ = true;
    std::optional<int> globalStopNote_;
    double stopFadeOutDuration_ = 200;
    double videoLatencyOffset_ = 0;
    bool isLatencyMeasuring_ = false;
    bool hasPlayedAtLeastOnce_ = false;
    bool isStopping_ = false;
    qint64 songsNeedingReauthorization_ = 0;
    QList<Song> songs_;
    QList<LogEntry> logHistory_;
    QImage fallbackImage_;
    std::optional<QString> loadedProjectName_;
    std::optional<Song> currentSong_;
    QPointer<EffectManager> effectManager_;
    std::optional<QUuid> armedMappingID_;
    std::optional<PrerolledDeck> prerolledDeck_;
    std::optional<ActiveDeck> prerolledStandbyDeck_;
    // Read and written by the MIDI input thread too; each lock is held only to copy or replace.
    mutable std::mutex fastPathSnapshotMutex_;
    std::optional<PrerolledSnapshot> fastPathSnapshot_;
    mutable std::mutex fastPathFiredMutex_;
    std::optional<QUuid> fastPathFired_;
    std::optional<QUuid> deckA_MappingID_;
    std::optional<QUuid> deckB_MappingID_;
    QHash<QUuid, qint64> accessHoldCountByID_;
    QHash<QUuid, QUrl> accessURLByID_;

    // Links (set at wiring).
    std::shared_ptr<ChoreographyEngine> choreographyEngine_;
    QPointer<MidiEffectEngine> midiEffectEngine_;
    AudioLevelSource* audioReactiveEngine_ = nullptr;
    QPointer<TriggerRouter> triggerRouter_;

    // Arming.
    QHash<QUuid, PreloadedAsset> preloadedAssets_;
    // Access holds that arming took per song, given back by its disarm alone.
    QHash<QUuid, int> armAccessHolds_;
    QMetaObject::Connection prerollStatusConnection_;
    FastPathNotes fastPathNotes_;

    // Playing.
    QMetaObject::Connection itemStatusConnection_;
    QMetaObject::Connection itemEndConnection_;
    int timeObserverToken_ = 0;
    std::weak_ptr<MediaPlayer> timeObserverPlayer_;
    QTimer choreographyTimer_; // the playback clock
    double generatorStartTime_ = 0;
    // The drawn deck opacities move from these to the model's values over the crossfade.
    double fadeFromOpacityA_ = 1.0;
    double fadeFromOpacityB_ = 0.0;
    double fadeStartTime_ = 0;
    double fadeDuration_ = 0;

    // Stopping.
    CancellableTask pendingCleanupTask_; // the stop's clean-up, or a play's outgoing pause
    QTimer stopFadeTimer_;
    double stopFadeStart_ = 0;
    double stopFadeLength_ = 0;

    // Audio output.
    std::shared_ptr<AudioOutputDeviceList> audioDevices_;
    AudioDeviceManager audioDeviceManager_;
};
