/*
 * Keeps the playback values and notifies on changes, and describes crossfades between the two
 * decks. No timer moves a fade here: it is stored as start opacities, targets, start time and
 * length, and its opacity is worked out for whatever host time a caller asks about. A new fade is
 * built from the one before it.
 */
#include "playback/PlaybackState.h"

#include "platform/HostClock.h"
#include "playback/Decks.h"

PlaybackState::PlaybackState(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {}

void PlaybackState::setActiveDeck(ActiveDeck deck) {
    activeDeck_ = deck;
    Q_EMIT activeDeckChanged();
}

ActiveDeck PlaybackState::standbyDeck() const {
    return Decks::otherDeck(activeDeck_);
}

void PlaybackState::setDeckOpacities(double opacityA, double opacityB, double length,
                                     std::optional<double> startTime) {
    const double now = startTime.value_or(clock_.now());
    // Both reads must come before the fields below are overwritten, since they evaluate the
    // previous fade; a crossfade cut short thus continues from the opacities on screen instead of
    // jumping.
    fadeFromOpacityA_ = drawnDeckOpacity(ActiveDeck::A, now);
    fadeFromOpacityB_ = drawnDeckOpacity(ActiveDeck::B, now);
    fadeStartTime_ = now;
    // A negative length counts as zero.
    fadeDuration_ = std::max(0.0, length);
    opacityA_ = opacityA;
    // A slot called directly here still finds deck B's old target.
    Q_EMIT opacityAChanged();
    opacityB_ = opacityB;
    Q_EMIT opacityBChanged();
}

OpacityFade PlaybackState::deckOpacityFade(ActiveDeck deck) const {
    const bool isA = deck == ActiveDeck::A;
    return {isA ? fadeFromOpacityA_ : fadeFromOpacityB_, isA ? opacityA_ : opacityB_,
            fadeStartTime_, fadeDuration_};
}

double PlaybackState::drawnDeckOpacity(ActiveDeck deck, double hostTime) const {
    return deckOpacityFade(deck).at(hostTime);
}

void PlaybackState::setMasterOpacity(double opacity) {
    masterOpacity_ = opacity;
    Q_EMIT masterOpacityChanged();
}

void PlaybackState::setLogoOpacity(double opacity) {
    logoOpacity_ = opacity;
    Q_EMIT logoOpacityChanged();
}

void PlaybackState::setIsPlaying(bool isPlaying) {
    isPlaying_ = isPlaying;
    Q_EMIT isPlayingChanged();
}

void PlaybackState::setCurrentSong(std::optional<Song> song) {
    currentSong_ = std::move(song);
    Q_EMIT currentSongChanged();
}

void PlaybackState::setCurrentTime(double seconds) {
    currentTime_ = seconds;
    Q_EMIT currentTimeChanged();
}

void PlaybackState::setDuration(double seconds) {
    duration_ = seconds;
    Q_EMIT durationChanged();
}

bool PlaybackState::isPlayingSong(const QUuid& songID) const {
    // A current song that is not playing gives false.
    return isPlaying_ && currentSong_ && currentSong_->id == songID;
}
