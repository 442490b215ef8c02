/*
 * Holds one PulseAudio connection whose events run on the library's own thread, while callers ask
 * their questions from another. Each question takes the loop's lock, starts an operation and
 * sleeps in waitFor until a callback on the connection's thread signals the loop. The lock guards
 * the context, the stream and the answers passed between both threads. A connection is made first,
 * then asked for its sources or told to record; from then on samples flow from the read callback
 * to the sink until the stream or the context fails or the object is destroyed.
 */
#include "platform/PulseAudioRecording.h"

#include "platform/AudioSampleSink.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

namespace {

// How long the server may take to answer one question.
constexpr pa_usec_t serverAnswerTimeout = 3 * PA_USEC_PER_SEC;
// The buffers the server hands over: a block of the band analysis at a time.
constexpr std::uint32_t framesPerFragment = 512;

// The thread lock of a connection, held for a scope.
class PulseLoopLock {
public:
    explicit PulseLoopLock(pa_threaded_mainloop* loop) : loop_(loop) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~PulseLoopLock() { pa_threaded_mainloop_unlock(loop_); }
    PulseLoopLock(const PulseLoopLock&) = delete;
    PulseLoopLock& operator=(const PulseLoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

PulseAudioRecording::Source sourceOf(const pa_source_info& info) {
    return {QString::fromUtf8(info.name), QString::fromUtf8(info.description),
            int(info.sample_spec.channels), int(info.sample_spec.rate)};
}

// What a listing of sources gathers, on the connection's thread.
struct SourceAnswer {
    pa_threaded_mainloop* loop;
    QList<PulseAudioRecording::Source> sources{};
    // The channel positions of the first source: a recording in them is never remixed.
    pa_channel_map firstChannels{};
    bool isComplete = false;
    bool failed = false;
};

// PulseAudio calls this once per source with isLast at 0, then once more with a positive value at
// the end or a negative one on failure. Two sources thus make three calls. A failure sets
// isComplete as well, so that the waiting caller wakes up for it.
void takeSource(pa_context*, const pa_source_info* info, int isLast, void* userdata) {
    auto& answer = *static_cast<SourceAnswer*>(userdata);
    if (isLast < 0)
        answer.failed = true;
    if (isLast != 0) {
        answer.isComplete = true;
    } else if (info) {
        if (answer.sources.isEmpty())
            answer.firstChannels = info->channel_map;
        answer.sources.append(sourceOf(*info));
    }
    pa_threaded_mainloop_signal(answer.loop, 0);
}

// Lives on the stack of waitFor, which frees the timer before it returns, so the timer's callback
// never sees it gone.
struct Deadline {
    pa_threaded_mainloop* loop;
    bool hasPassed = false;
};

void deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto& deadline = *static_cast<Deadline*>(userdata);
    deadline.hasPassed = true;
    pa_threaded_mainloop_signal(deadline.loop, 0);
}

} // namespace

PulseAudioRecording::PulseAudioRecording() : loop_(pa_threaded_mainloop_new()) {}

std::unique_ptr<PulseAudioRecording> PulseAudioRecording::connect(QString& error) {
    std::unique_ptr<PulseAudioRecording> recording(new PulseAudioRecording);
    // On failure the half-made recording is destroyed here, so the destructor has to cope with a
    // missing loop, context or stream.
    if (!recording->connectToServer(error))
        return nullptr;
    return recording;
}

bool PulseAudioRecording::connectToServer(QString& error) {
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        error = QStringLiteral("the sound connection's thread did not start");
        return false;
    }
    // The thread runs from here on, so everything below that touches the context needs the lock.
    PulseLoopLock lock(loop_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Corvanel");
    if (!context_) {
        error = QStringLiteral("the sound connection could not be made");
        return false;
    }
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* userdata) {
            static_cast<PulseAudioRecording*>(userdata)->contextStateChanged();
        },
        this);
    // A server that does not run is not started here: the desktop starts its own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = serverError();
        return false;
    }
    const bool isReady =
        waitFor([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
    if (!isReady)
        error = serverError();
    return isReady;
}

PulseAudioRecording::~PulseAudioRecording() {
    if (!loop_)
        return;
    {
        // The lock ends with this scope, before the thread is stopped: stopping waits for the
        // thread, which could itself be waiting for the lock.
        PulseLoopLock lock(loop_);
        if (stream_) {
            // Disconnecting changes the state, so the callbacks are removed first; otherwise a
            // requested stop would be reported as a loss.
            pa_stream_set_read_callback(stream_, nullptr, nullptr);
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    // After this no callback can run. The sink and the handlers are members, destroyed after this
    // body and therefore after their last use.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

// The deadline is a timer on the same loop, so an answer, a failed connection and the passing of
// time all wake the one wait below.
bool PulseAudioRecording::waitFor(const std::function<bool()>& done) {
    Deadline deadline{loop_};
    pa_time_event* timer = pa_context_rttime_new(context_, pa_rtclock_now() + serverAnswerTimeout,
                                                 &deadlinePassed, &deadline);
    const auto hasFailed = [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
    };
    // Waiting releases the lock while asleep and takes it back on waking, which lets the callbacks
    // run. A signal does not say what happened, so every condition is checked again.
    while (!done() && !hasFailed() && !deadline.hasPassed)
        pa_threaded_mainloop_wait(loop_);
    if (timer)
        pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    // Asked afresh, so an answer that came together with the deadline still counts.
    return done();
}

QString PulseAudioRecording::serverError() const {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_CONNECTING)
        return QStringLiteral("the sound server did not answer");
    return QString::fromUtf8(pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_UNKNOWN));
}

std::optional<QList<PulseAudioRecording::Source>> PulseAudioRecording::sources(QString& error) {
    PulseLoopLock lock(loop_);
    SourceAnswer answer{loop_};
    pa_operation* asking = pa_context_get_source_info_list(context_, &takeSource, &answer);
    const bool isAnswered = asking && waitFor([&] { return answer.isComplete; });
    if (asking) {
        // After a timeout the operation could still deliver into `answer`, which is on this stack;
        // cancelling prevents that, and does nothing to an operation that has finished.
        pa_operation_cancel(asking);
        pa_operation_unref(asking);
    }
    if (!isAnswered || answer.failed) {
        error = serverError();
        return std::nullopt;
    }
    return answer.sources;
}

// Call it at most once per connection, even after a failure: the stream made here is released only
// by the destructor.
std::optional<PulseAudioRecording::Source>
PulseAudioRecording::record(const QString& name, AudioInputCapture::SamplesHandler handler,
                            std::function<void()> lost, QString& error) {
    PulseLoopLock lock(loop_);
    SourceAnswer answer{loop_};
    // The server itself knows which source is its default.
    const QByteArray asked = name.isEmpty() ? QByteArrayLiteral("@DEFAULT_SOURCE@") : name.toUtf8();
    pa_operation* asking =
        pa_context_get_source_info_by_name(context_, asked.constData(), &takeSource, &answer);
    const bool isAnswered = asking && waitFor([&] { return answer.isComplete; });
    if (asking) {
        pa_operation_cancel(asking);
        pa_operation_unref(asking);
    }
    if (!isAnswered) {
        error = serverError();
        return std::nullopt;
    }
    // A name the server does not know comes back as a failed answer without a source, so it ends
    // here and not in the timeout branch above.
    if (answer.sources.isEmpty()) {
        error = name.isEmpty() ? QStringLiteral("The sound server has no default input")
                               : QStringLiteral("No such audio input: %1").arg(name);
        return std::nullopt;
    }
    const Source source = answer.sources.front();
    // The source's own rate and channel count, with only the sample type changed to native-endian
    // floats.
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, std::uint32_t(source.sampleRate),
                              std::uint8_t(source.channels)};
    if (!pa_sample_spec_valid(&spec) || !pa_channel_map_compatible(&answer.firstChannels, &spec)) {
        error = QStringLiteral("The audio input's format is not one the sound server records");
        return std::nullopt;
    }
    stream_ = pa_stream_new(context_, "Audio reactive input", &spec, &answer.firstChannels);
    if (!stream_) {
        error = serverError();
        return std::nullopt;
    }
    // The sink and the loss handler are in place before the stream connects, because samples can
    // arrive while waitFor below has released the lock.
    sink_ = std::make_unique<AudioSampleSink>(
        AudioInputCapture::Format{double(source.sampleRate), source.channels}, std::move(handler));
    lost_ = std::move(lost);
    pa_stream_set_read_callback(
        stream_,
        [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseAudioRecording*>(userdata)->readSamples();
        },
        this);
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* userdata) {
            static_cast<PulseAudioRecording*>(userdata)->streamStateChanged();
        },
        this);
    pa_buffer_attr buffering{};
    // The largest value leaves the limit to the server. The fragment size is in bytes: a stereo
    // float frame has 8, so 512 frames make 4096 bytes, about 10.7 ms at 48000 Hz.
    buffering.maxlength = std::uint32_t(-1);
    buffering.fragsize = std::uint32_t(pa_frame_size(&spec)) * framesPerFragment;
    // The default input follows the server's default; a chosen one that goes away is lost.
    const QByteArray device = source.name.toUtf8();
    const bool isDefault = name.isEmpty();
    const int flags = PA_STREAM_ADJUST_LATENCY | (isDefault ? 0 : PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_, isDefault ? nullptr : device.constData(), &buffering,
                                 pa_stream_flags_t(flags)) < 0) {
        error = serverError();
        return std::nullopt;
    }
    // The wait ends on leaving the creating state, for better or worse; the second check tells an
    // open stream from a failed one.
    const bool isReady =
        waitFor([this] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }) &&
        pa_stream_get_state(stream_) == PA_STREAM_READY;
    if (!isReady) {
        error = QStringLiteral("The audio input did not open: %1").arg(serverError());
        return std::nullopt;
    }
    // Set only now, so a failure while opening is reported through the return value and not
    // through `lost`.
    isRecording_ = true;
    return source;
}

// On the connection's thread: every whole fragment the server holds goes to the handler.
void PulseAudioRecording::readSamples() {
    while (pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // Zero bytes means the buffer is empty, and then there is nothing to drop.
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0)
            return;
        // No data with a size is a hole in the recording: nothing to hand over.
        if (data)
            sink_->write(static_cast<const char*>(data), qint64(bytes));
        // Peeking leaves the fragment in place; without the drop, for holes too, the loop would
        // see the same one again.
        pa_stream_drop(stream_);
    }
}

void PulseAudioRecording::streamStateChanged() {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        loseOnce();
    pa_threaded_mainloop_signal(loop_, 0);
}

void PulseAudioRecording::contextStateChanged() {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        loseOnce();
    pa_threaded_mainloop_signal(loop_, 0);
}

// A server that quits can fail both the stream and the context; clearing the flag before the call
// lets only the first of them report. The handler runs on the connection's thread, so it must not
// destroy this object, whose destructor stops that thread.
void PulseAudioRecording::loseOnce() {
    if (!isRecording_)
        return;
    isRecording_ = false;
    if (lost_)
        lost_();
}
