/*
 * Drives the timed work of a playing song from one timer. tick() picks the time by the kind of
 * song, then serves the choreography, the MIDI effects and the audio levels in that order.
 * markGeneratorStart() must be called when a generator song starts, since its time is counted from
 * that reading.
 */
#include "playback/PlaybackClock.h"

#include "audio/AudioLevelSource.h"
#include "platform/HostClock.h"
#include "platform/media/MediaPlayer.h"
#include "playback/Decks.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackState.h"
#include "render/EffectManager.h"
#include "sources/GenerativeTextureSource.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"

PlaybackClock::PlaybackClock(Decks& decks, PlaybackState& state, const PlaybackLinks& links,
                             const Clock& clock, QObject* parent)
    : QObject(parent), decks_(decks), state_(state), links_(links), clock_(clock) {
    // Qt's default coarse timer may be off by 5 %, over 1.5 ms of a 33 ms period.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(periodMs);
    connect(&timer_, &QTimer::timeout, this, &PlaybackClock::tick);
}

void PlaybackClock::markGeneratorStart() {
    generatorStartTime_ = clock_.now();
}

void PlaybackClock::tick() {
    const auto& song = state_.currentSong();
    const bool isGenerator = song && song->isGeneratorSong();
    // A generator marked at 120.0 s and ticked at 125.5 s is at 5.5 s.
    const double time = isGenerator ? clock_.now() - generatorStartTime_
                                    : decks_.player(state_.activeDeck())->currentTime();
    if (isGenerator)
        state_.setCurrentTime(time);
    if (links_.choreographyEngine)
        links_.choreographyEngine->updateChoreography(time);
    if (links_.midiEffectEngine)
        links_.midiEffectEngine->tick();
    pushAudioLevelsToGenerator();
}

void PlaybackClock::pushAudioLevelsToGenerator() {
    const auto& song = state_.currentSong();
    if (!song || !song->isGeneratorSong() || !links_.audioReactiveEngine)
        return;
    // The cast gives null for another kind of source or an empty deck, and the levels are then not
    // sent.
    if (const auto generative = std::dynamic_pointer_cast<GenerativeTextureSource>(
            decks_.textureSource(state_.activeDeck())))
        generative->setAudioLevels(links_.audioReactiveEngine->levels());
}
