/*
 * Plays one item at a time by joining a decode thread that fills the picture queue and audio
 * buffer, a sound output thread that drains the audio buffer, and the player's own thread with the
 * transport controls. They meet in one shared state, whose clock says which moment of the item is
 * due. News from the decode thread is posted to the player's thread and dropped once its item has
 * been replaced. Sound output and pipeline are stopped before that state is reset for another
 * item.
 */
#include "platform/media/MediaPlayer.h"

#include "platform/HostClock.h"
#include "platform/Log.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/PlayerSharedState.h"
#include "platform/media/QtAudioSink.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// The sound output moves the clock only when the two differ by more than this.
constexpr double audioClockTolerance = 0.02;
} // namespace

MediaPlayer::MediaPlayer(QObject* parent) : MediaPlayer(&QtAudioSink::create, parent) {}

MediaPlayer::MediaPlayer(AudioSinkFactory audioSinks, QObject* parent)
    : QObject(parent), audioSinks_(std::move(audioSinks)),
      state_(std::make_unique<PlayerSharedState>()) {}

// Both the sound callback and the decode thread use state_, so they are stopped while it still
// exists.
MediaPlayer::~MediaPlayer() {
    stopAudio();
    pipeline_.reset();
}

// The order matters: destroying the pipeline joins its thread, so nothing refills the queues after
// they are cleared below. The new generation then invalidates news the old pipeline has already
// posted.
void MediaPlayer::replaceCurrentItem(std::shared_ptr<MediaItem> item) {
    stopAudio();
    pipeline_.reset();
    ++generation_;
    finishPreroll(false);
    finishSeeksUpTo(seekCount_, false);
    // Seeks are counted per item: the new pipeline's end news names the last seek it was given,
    // 0 before any.
    seekCount_ = 0;
    reachedEnd_.reset();
    state_->frames.clear();
    state_->audio.clear();
    // A running player goes on with the new item once its first picture is there.
    const double carriedRate = rate();
    state_->clock.stopAt(0);
    state_->pendingRate = carriedRate;
    item_ = std::move(item);

    if (item_) {
        // Captured by value in each callback: a call posted for generation 4 can still wait in the
        // event queue when generation 5 begins, and the comparison drops it.
        const uint64_t generation = generation_;
        MediaPipeline::Events events;
        events.ready = [this, generation](double duration, double frameRate, bool hasAudio) {
            QMetaObject::invokeMethod(
                this,
                [=, this] {
                    if (generation != generation_)
                        return;
                    item_->markReady(duration, frameRate, hasAudio);
                    if (hasAudio)
                        startAudio();
                },
                Qt::QueuedConnection);
        };
        events.failed = [this, generation](const QString& error) {
            QMetaObject::invokeMethod(
                this,
                [=, this] {
                    if (generation != generation_)
                        return;
                    qCWarning(Log::playback()).noquote()
                        << "[MediaPlayer] Item failed:" << item_->path() << "-" << error;
                    state_->pendingRate = 0;
                    // Freezes the clock where playback stood; clearing the pending rate as well
                    // makes rate() stop announcing a start that no picture will trigger.
                    state_->clock.stopAt(currentTime());
                    finishPreroll(false);
                    item_->markFailed(error);
                },
                Qt::QueuedConnection);
        };
        events.prerolled = [this, generation] {
            QMetaObject::invokeMethod(
                this,
                [=, this] {
                    if (generation == generation_)
                        finishPreroll(true);
                },
                Qt::QueuedConnection);
        };
        events.seekFinished = [this, generation](uint64_t number) {
            QMetaObject::invokeMethod(
                this,
                [=, this] {
                    if (generation == generation_)
                        finishSeeksUpTo(number, true);
                },
                Qt::QueuedConnection);
        };
        events.reachedEnd = [this, generation](double endTime, uint64_t lastSeek,
                                               const QString& breakReason) {
            QMetaObject::invokeMethod(
                this,
                [=, this] {
                    if (generation != generation_ || lastSeek != seekCount_)
                        return; // a seek since then moved playback away from the end
                    state_->pendingRate = 0;
                    state_->clock.stopAt(endTime);
                    // Set on both outcomes: an empty reason means the item played to its end, no
                    // value at all that the end has not been reached.
                    reachedEnd_ = breakReason;
                    if (breakReason.isEmpty()) {
                        Q_EMIT itemDidPlayToEnd(item_.get());
                        return;
                    }
                    qCWarning(Log::playback()).noquote() << "[MediaPlayer] Item broke off:"
                                                         << item_->path() << "-" << breakReason;
                    Q_EMIT itemFailedToPlayToEnd(item_.get(), breakReason);
                },
                Qt::QueuedConnection);
        };
        // The constructor starts the decode thread, so the callbacks must be complete and the
        // clock and queues already reset here.
        pipeline_ = std::make_unique<MediaPipeline>(item_, *state_, std::move(events));
    }
    Q_EMIT currentItemChanged();
}

void MediaPlayer::play() {
    if (isWaitingForBuffer_ && state_->frames.size() == 0) {
        state_->pendingRate = 1.0; // the decode thread starts the clock with the first picture
        return;
    }
    playImmediately(1.0);
}

void MediaPlayer::pause() {
    setRate(0);
}

// A rate of 0 never waits for a picture: it goes straight to playImmediately, which also cancels a
// start that is still pending.
void MediaPlayer::setRate(double rate) {
    if (rate != 0 && isWaitingForBuffer_ && state_->frames.size() == 0) {
        state_->pendingRate = rate;
        return;
    }
    playImmediately(rate);
}

// A pending rate wins, so a player waiting for its first picture already reports the rate it was
// asked for although its clock stands still.
double MediaPlayer::rate() const {
    const double pending = state_->pendingRate.load();
    return pending != 0 ? pending : state_->clock.rate();
}

void MediaPlayer::playImmediately(double rate) {
    // Without this, the next decoded picture would apply the older pending rate over the one set
    // here.
    state_->pendingRate = 0;
    state_->clock.setRate(rate, HostClock::seconds());
}

// The rate only decides whether to preroll at all. A refusal is posted rather than called
// directly, so that the completion runs after this method has returned.
void MediaPlayer::preroll(double rate, Completion completion) {
    finishPreroll(false);
    if (!pipeline_ || item_->status() != MediaItem::Status::ReadyToPlay || rate == 0) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(false); }, Qt::QueuedConnection);
        return;
    }
    prerollCompletion_ = std::move(completion);
    pipeline_->preroll();
}

void MediaPlayer::finishPreroll(bool isFinished) {
    // The member is emptied before the call, so that a completion may ask for another preroll
    // without being called twice.
    if (auto completion = std::exchange(prerollCompletion_, nullptr))
        completion(isFinished);
}

void MediaPlayer::seek(double time, SeekTolerance tolerance, Completion completion) {
    if (!pipeline_) {
        if (completion)
            QMetaObject::invokeMethod(
                this, [completion] { completion(false); }, Qt::QueuedConnection);
        return;
    }
    finishSeeksUpTo(seekCount_, false); // a new seek supersedes the ones in flight
    const uint64_t number = ++seekCount_;
    reachedEnd_.reset();
    if (completion)
        seekCompletions_[number] = std::move(completion);
    time = std::max(0.0, time);
    // The clock jumps at once, so currentTime() gives the target before the decode thread gets to
    // the seek. A key frame seek moves it again, to the picture it lands on.
    state_->clock.setTime(time, HostClock::seconds());
    pipeline_->seek(time,
                    tolerance == SeekTolerance::Zero ? MediaPipeline::SeekTolerance::Exact
                                                     : MediaPipeline::SeekTolerance::KeyFrame,
                    number);
}

// Numbers rise with each seek and the map is ordered, so the oldest completions run first. Each is
// erased before it is called: one that starts seek 3 while number is 2 adds an entry that this
// loop leaves alone.
void MediaPlayer::finishSeeksUpTo(uint64_t number, bool isFinished) {
    while (!seekCompletions_.empty() && seekCompletions_.begin()->first <= number) {
        auto completion = std::move(seekCompletions_.begin()->second);
        seekCompletions_.erase(seekCompletions_.begin());
        completion(isFinished);
    }
}

double MediaPlayer::currentTime() const {
    return itemTimeForHostTime(HostClock::seconds());
}

// The clock can be below 0 at the start: with a first sample at 0 and a latency of 0.05, pullAudio
// sets it to -0.05, which is reported as 0.
double MediaPlayer::itemTimeForHostTime(double hostTime) const {
    return std::max(0.0, state_->clock.time(hostTime));
}

std::shared_ptr<const VideoFrame> MediaPlayer::frameForItemTime(double itemTime) {
    return state_->frames.take(itemTime);
}

int64_t MediaPlayer::takeMissedFrameCount() {
    return state_->frames.takeMissedCount();
}

// Without a running output the id is only kept, and the next startAudio uses it.
void MediaPlayer::setAudioOutputDeviceId(const QByteArray& deviceId) {
    audioOutputDeviceId_ = deviceId;
    if (audioSink_) {
        stopAudio();
        startAudio();
    }
}

void MediaPlayer::startAudio() {
    auto sink = audioSinks_ ? audioSinks_(audioOutputDeviceId_) : nullptr;
    if (!sink) {
        qCInfo(Log::playback()) << "[MediaPlayer] No audio output; playing on the host clock";
        return;
    }
    // If the start fails, the local sink is dropped and the clock is not marked as paced by sound,
    // so the pipeline may still hold it back for late pictures.
    if (sink->start(
            [this](float* out, int frames, double latency) { pullAudio(out, frames, latency); })) {
        audioSink_ = std::move(sink);
        state_->isClockPacedBySound = true;
    }
}

// pullAudio reads item_ on the output's thread, which is why callers stop the sound before they
// replace the item.
void MediaPlayer::stopAudio() {
    state_->isClockPacedBySound = false;
    if (auto sink = std::move(audioSink_))
        sink->stop();
}

// Runs on the sound output's thread: hands over the sound due now and lets the clock follow
// what is heard.
void MediaPlayer::pullAudio(float* out, int frames, double latency) {
    const double now = HostClock::seconds();
    const size_t wanted = size_t(frames);
    size_t copied = 0;
    double firstTime = 0;
    if (state_->clock.rate() == 1.0)
        copied = state_->audio.read(out, wanted, state_->clock.time(now), &firstTime);
    // Sound that is switched off is still taken from the buffer and multiplied by 0, so it keeps
    // pacing the clock and stays in step when switched on again.
    const float gain = item_ && item_->isAudioEnabled() ? gain_.load() : 0.0f;
    for (size_t sample = 0; sample < copied * AudioBuffer::channels; ++sample)
        out[sample] *= gain;
    // The output expects a full block: when 300 of 480 frames were read, the other 180 become
    // silence. At a rate other than 1.0 nothing is read and the whole block is silent.
    std::fill(out + copied * AudioBuffer::channels, out + wanted * AudioBuffer::channels, 0.0f);
    if (copied > 0) {
        // What is handed over now is heard only after the latency: a first sample at 10.00 with a
        // latency of 0.05 puts the heard time at 9.95. A clock at 10.00 is then set back, while
        // one at 9.96 is within the tolerance and left alone, which avoids constant small jumps.
        const double heard = firstTime - latency;
        if (std::abs(state_->clock.time(now) - heard) > audioClockTolerance)
            state_->clock.setTime(heard, now);
    }
}

int MediaPlayer::addPeriodicTimeObserver(double interval, std::function<void(double)> callback) {
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    // Seconds become whole milliseconds, at least 1: an interval of 1/60 gives 17, and 0.0001
    // would round to 0 and is raised to 1.
    timer->setInterval(std::max(1, int(std::lround(interval * 1000))));
    // The timer keeps ticking while paused and only the callback is skipped, so observers resume
    // without being added again.
    connect(timer, &QTimer::timeout, this, [this, callback = std::move(callback)] {
        if (rate() != 0)
            callback(currentTime());
    });
    timer->start();
    const int token = nextObserverToken_++;
    timeObservers_[token] = timer;
    return token;
}

// An unknown or already removed token is ignored. Timers that are never removed go with the
// player, their parent.
void MediaPlayer::removeTimeObserver(int token) {
    if (auto found = timeObservers_.find(token); found != timeObservers_.end()) {
        delete found->second;
        timeObservers_.erase(found);
    }
}
