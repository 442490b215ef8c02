#pragma once

#include "playback/ActiveDeck.h"
#include "playback/ItemPreroll.h"
#include "playback/Song.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class AudioOutput;
class Decks;
class EventLog;
class FastPath;
class MediaPlayer;
class PlaybackState;

// The deck that is not on screen, where the armed song waits prerolled so that its note starts
// it at once, on the main thread or on the MIDI input thread through the fast path. Main thread.
class StandbyDeck : public QObject {
    Q_OBJECT

public:
    // The song whose item waits prerolled on a deck.
    struct PrerolledDeck {
        QUuid songID;
        ActiveDeck deck;
    };

    StandbyDeck(Decks& decks, const PlaybackState& state, const AudioOutput& audio,
                FastPath& fastPath, EventLog& eventLog, QObject* parent = nullptr);

    // Opens the song's file on the standby deck, silent and standing, and prerolls it; once
    // ready its note may start it at once. A file that fails is reported by `prerollFailed`.
    // While the standby deck is in use, the preroll waits until it is free.
    void prerollStandbyDeck(const Song& song, const QString& path);
    // The standby deck is in use while its picture still fades out, or while a triggered song
    // opens there: a preroll then would cut into either. Freed, it takes the preroll that waits.
    void setIsDeckInUse(bool isInUse);
    bool isDeckInUse() const { return isDeckInUse_; }
    std::optional<PrerolledDeck> prerolledDeck() const { return prerolledDeck_; }
    // The prerolled song's deck alone, for the views (the standby deck's picture keeps running).
    std::optional<ActiveDeck> prerolledStandbyDeck() const;
    // A play on the deck uses up every standby record, the fast path's start of a song
    // included, and a preroll that waits: true when the deck held this song prerolled, so that
    // the play reuses it.
    bool takePreroll(const QUuid& songID, ActiveDeck deck);
    // Takes the prerolled item off the standby deck (unless its song plays) and forgets every
    // record of it, the fast path's included, and a preroll that waits.
    void clearStandbyPreroll();
    // Stops waiting for the item being prerolled, or for the deck to be free.
    void stopPrerollObservation();

Q_SIGNALS:
    void prerolledStandbyDeckChanged();
    // The song's file could not be prepared.
    void prerollFailed(const Song& song, const QString& reason);

private:
    friend class VideoPlayerModelTestAccess; // tests set up a prerolled deck directly

    // A song and the file to preroll it from.
    struct Preroll {
        Song song;
        QString path;
    };

    void startPreroll(const Preroll& preroll);
    void setPrerolledDeck(std::optional<PrerolledDeck> prerolled);
    void prerollFinished(const Song& song, ActiveDeck deck,
                         const std::shared_ptr<MediaPlayer>& standby);

    Decks& decks_;
    const PlaybackState& state_;
    const AudioOutput& audio_;
    FastPath& fastPath_;
    EventLog& eventLog_;
    std::optional<PrerolledDeck> prerolledDeck_;
    ItemPreroll itemPreroll_;
    bool isDeckInUse_ = false;
    std::optional<Preroll> waitingPreroll_;
};
