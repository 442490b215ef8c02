#pragma once

#include "platform/media/AudioSink.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class MediaItem;
class MediaPipeline;
class QTimer;
struct PlayerSharedState;
struct VideoFrame;

// Plays one item at a time, as a deck does: opens it on a decode thread, keeps a few decoded
// pictures ahead, plays its sound on the chosen output device, and keeps a clock. The clock is
// the sound output's when the clip has sound and an output exists, the host clock otherwise.
//
// Lives on the main thread. playImmediately(), rate(), currentTime(), itemTimeForHostTime()
// and frameForItemTime() may be called from any thread.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum class SeekTolerance {
        Zero,   // lands on the picture of the time asked
        Default // lands on the key frame at or before it (faster)
    };
    using Completion = std::function<void(bool isFinished)>;

    explicit MediaPlayer(QObject* parent = nullptr);
    // With another sound output (tests stand in for the sound hardware here).
    explicit MediaPlayer(AudioSinkFactory audioSinks, QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Puts a new item on the player (null: none). The player stands at its start; a rate
    // set before carries on once the item's first picture is decoded.
    void replaceCurrentItem(std::shared_ptr<MediaItem> item);
    std::shared_ptr<MediaItem> currentItem() const { return item_; }

    // Plays at rate 1; waits for the first pictures when automaticallyWaitsToMinimizeStalling.
    void play();
    void pause();
    void setRate(double rate);
    // The rate asked for (also while a play waits for pictures). Any thread.
    double rate() const;
    // Starts at once at the rate, whatever is buffered. Safe from any thread: takes no lock
    // that the main thread holds for longer than a few arithmetic steps, allocates nothing and
    // never waits for the main thread.
    void playImmediately(double rate);
    void setAutomaticallyWaitsToMinimizeStalling(bool isWaiting) {
        isWaitingForBuffer_ = isWaiting;
    }

    // Decodes the first pictures while standing; `completion` runs on the main thread with
    // true once they are there, or false when the item is replaced (or not ready) first.
    void preroll(double rate, Completion completion);
    // Moves to an item time; `completion` runs on the main thread with true when the picture
    // there is decoded, false when another seek or a new item came first.
    void seek(double time, SeekTolerance tolerance, Completion completion = {});
    // The end the current item reached since it was put on the player or last sought, as
    // itemDidPlayToEnd (an empty reason) or itemFailedToPlayToEnd (the reason) told it; none
    // before. For a reader that was not listening when it was told.
    const std::optional<QString>& reachedEnd() const { return reachedEnd_; }

    // The item time now, within the item. Any thread.
    double currentTime() const;
    // The item time at a host time (seconds of the host clock). Any thread.
    double itemTimeForHostTime(double hostTime) const;
    // The picture due at the item time when it is a new one; null when it was returned before
    // or none is decoded yet. For the one reader that shows this player. Any thread.
    std::shared_ptr<const VideoFrame> frameForItemTime(double itemTime);
    // Pictures that came due and were passed over unseen by that reader since the last call.
    int64_t takeMissedFrameCount();

    // Linear gain of the sound; above 1 amplifies (applied to the samples, not clamped).
    void setVolume(float gain) { gain_ = gain; }
    float volume() const { return gain_; }
    // The sound output by device id; empty is the system's default output.
    void setAudioOutputDeviceId(const QByteArray& deviceId);
    QByteArray audioOutputDeviceId() const { return audioOutputDeviceId_; }
    // True while the sound output paces the clock.
    bool isUsingAudioClock() const { return audioSink_ != nullptr; }

    // Calls `callback` with the current time on the main thread every `interval` seconds while
    // the player plays. Returns a token for removeTimeObserver().
    int addPeriodicTimeObserver(double interval, std::function<void(double time)> callback);
    void removeTimeObserver(int token);

Q_SIGNALS:
    void currentItemChanged();
    // The item played to its end; the player stands there.
    void itemDidPlayToEnd(MediaItem* item);
    // The item's pictures stopped before the file's end, for the reason given (it is cut off, or
    // reading or decoding broke off): the player stands after the last of them, as at an end.
    // A seek plays the item again up to there.
    void itemFailedToPlayToEnd(MediaItem* item, const QString& reason);

private:
    void startAudio();
    void stopAudio();
    void finishPreroll(bool isFinished);
    void finishSeeksUpTo(uint64_t number, bool isFinished);
    void pullAudio(float* out, int frames, double latency);

    AudioSinkFactory audioSinks_;
    std::unique_ptr<PlayerSharedState> state_;
    std::shared_ptr<MediaItem> item_;
    std::unique_ptr<MediaPipeline> pipeline_;
    uint64_t generation_ = 0; // counts items, so that news of a replaced item is ignored
    std::unique_ptr<AudioSink> audioSink_;
    QByteArray audioOutputDeviceId_;
    std::atomic<float> gain_{1.0f};
    bool isWaitingForBuffer_ = true;
    Completion prerollCompletion_;
    uint64_t seekCount_ = 0; // seeks asked of the current item
    std::optional<QString> reachedEnd_;
    std::map<uint64_t, Completion> seekCompletions_;
    std::map<int, QTimer*> timeObservers_;
    int nextObserverToken_ = 1;
};
