#pragma once

#include "playback/ActiveDeck.h"
#include "playback/Song.h"
#include "render/OpacityFade.h"

#include <QObject>

#include <optional>

class Clock;

// What plays and how the output mixes it: the song on screen, the deck that shows it, each
// deck's opacity with the crossfade between them, the master opacity that a stop fades out, the
// idle image's opacity, and the playing time. Each published property notifies through its own
// signal on every assignment, also for an unchanged value. Main thread.
class PlaybackState : public QObject {
    Q_OBJECT
    Q_PROPERTY(ActiveDeck activeDeck READ activeDeck NOTIFY activeDeckChanged)
    Q_PROPERTY(double opacityA READ opacityA NOTIFY opacityAChanged)
    Q_PROPERTY(double opacityB READ opacityB NOTIFY opacityBChanged)
    Q_PROPERTY(double masterOpacity READ masterOpacity NOTIFY masterOpacityChanged)
    Q_PROPERTY(double logoOpacity READ logoOpacity NOTIFY logoOpacityChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

public:
    explicit PlaybackState(const Clock& clock, QObject* parent = nullptr);

    // The clock of the fades.
    const Clock& clock() const { return clock_; }

    ActiveDeck activeDeck() const { return activeDeck_; }
    void setActiveDeck(ActiveDeck deck);
    ActiveDeck standbyDeck() const;

    // The opacities a switch of decks ends at; the drawn ones move there over the crossfade.
    double opacityA() const { return opacityA_; }
    double opacityB() const { return opacityB_; }
    // Starts a crossfade from the opacities drawn at its start to these over `length` seconds.
    // It starts now, or at the given time on clock() when the render threads already began it
    // then (the fast path).
    void setDeckOpacities(double opacityA, double opacityB, double length,
                          std::optional<double> startTime = std::nullopt);
    // That crossfade of the deck, on clock(): the views that draw the decks take it at the time
    // each of their pictures is shown.
    OpacityFade deckOpacityFade(ActiveDeck deck) const;
    double drawnDeckOpacity(ActiveDeck deck, double hostTime) const;

    double masterOpacity() const { return masterOpacity_; }
    void setMasterOpacity(double opacity);
    double logoOpacity() const { return logoOpacity_; }
    void setLogoOpacity(double opacity);

    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool isPlaying);
    // The playing song's time and its item's length, in seconds; a generator song's time counts
    // from its start and it has no length (0).
    double currentTime() const { return currentTime_; }
    void setCurrentTime(double seconds);
    double duration() const { return duration_; }
    void setDuration(double seconds);

    // The song on the active deck (not published).
    const std::optional<Song>& currentSong() const { return currentSong_; }
    void setCurrentSong(std::optional<Song> song);
    bool isPlayingSong(const QUuid& songID) const;
    // A stop fade runs (not published).
    bool isStopping() const { return isStopping_; }
    void setIsStopping(bool isStopping) { isStopping_ = isStopping; }

Q_SIGNALS:
    void activeDeckChanged();
    void opacityAChanged();
    void opacityBChanged();
    void masterOpacityChanged();
    void logoOpacityChanged();
    void isPlayingChanged();
    void currentSongChanged();
    void currentTimeChanged();
    void durationChanged();

private:
    const Clock& clock_;
    ActiveDeck activeDeck_ = ActiveDeck::A;
    double opacityA_ = 1.0;
    double opacityB_ = 0.0;
    // The drawn deck opacities move from these to the target values over the crossfade.
    double fadeFromOpacityA_ = 1.0;
    double fadeFromOpacityB_ = 0.0;
    double fadeStartTime_ = 0;
    double fadeDuration_ = 0;
    double masterOpacity_ = 1.0;
    double logoOpacity_ = 1.0;
    bool isPlaying_ = false;
    double currentTime_ = 0;
    double duration_ = 0;
    std::optional<Song> currentSong_;
    bool isStopping_ = false;
};
