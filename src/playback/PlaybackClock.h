#pragma once

#include <QObject>
#include <QTimer>

class Clock;
class Decks;
class PlaybackState;
struct PlaybackLinks;

// The 1/30 s clock that runs while a song plays: each tick moves the choreography to the song's
// time, runs the MIDI effects and hands the audio levels to a generator on screen. A video
// song's time is its deck's (its player publishes it); a generator song's is the time since it
// started, which the clock publishes as the playing time. Main thread.
class PlaybackClock : public QObject {
    Q_OBJECT

public:
    // The clock's period, to the millisecond the timer keeps.
    static constexpr int periodMs = 33;

    PlaybackClock(Decks& decks, PlaybackState& state, const PlaybackLinks& links,
                  const Clock& clock, QObject* parent = nullptr);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isRunning() const { return timer_.isActive(); }
    // A generator song's time counts from now.
    void markGeneratorStart();
    // One tick: a generator song's time published, the choreography at the song's time, the
    // MIDI effects, then the generator's audio levels.
    void tick();
    // Hands the audio-reactive engine's levels to the generator on screen.
    void pushAudioLevelsToGenerator();

private:
    Decks& decks_;
    PlaybackState& state_;
    const PlaybackLinks& links_;
    const Clock& clock_;
    QTimer timer_;
    double generatorStartTime_ = 0;
};
