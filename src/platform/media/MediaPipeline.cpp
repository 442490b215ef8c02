#include "platform/media/MediaPipeline.h"

#include "platform/FreedMemoryReturn.h"
#include "platform/HostClock.h"
#include "platform/media/AudioResampler.h"
#include "platform/media/BackgroundCloser.h"
#include "platform/media/MediaFile.h"
#include "platform/media/MediaItem.h"
#include "platform/media/PlayerSharedState.h"
#include "platform/media/StreamDecoder.h"
#include "platform/media/VideoFrameConverter.h"
#include "platform/media/VideoFrameRotator.h"

#include <chrono>
#include <cmath>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// The most compressed data held ahead, whatever the forward buffer asks.
constexpr int64_t maxBufferedBytes = 96 << 20;
// Pictures decoded before a preroll counts as done.
constexpr size_t prerollPictures = 3;
// Failed packets in a row after which the file counts as broken.
constexpr int maxDecodeErrors = 30;
// How long the thread sleeps with nothing to do before it looks at the clock again.
constexpr auto idleWait = std::chrono::milliseconds(4);
// Sound this far behind the clock was not played in time (or there is no sound output).
constexpr double staleSound = 0.25;
// Timestamps within this distance name the same picture.
constexpr double sameTime = 0.001;
// A picture decoded this far behind the clock means that decoding fell behind.
constexpr double maxLateness = 0.1;

} // namespace

// Everything one run of the decode thread works with; lives on the decode thread.
struct MediaPipeline::Decoding {
    struct PacketDeleter {
        void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    };
    using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
    struct FrameDeleter {
        void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    };

    std::unique_ptr<MediaFile> file;
    std::unique_ptr<StreamDecoder> video;
    std::unique_ptr<StreamDecoder> audio;
    const AVStream* videoStream = nullptr;
    const AVStream* audioStream = nullptr; // none when the sound cannot be decoded
    VideoFrameConverter converter;
    // Clips stored on their side are converted here first, then turned into the queued frame.
    int clockwiseQuarterTurns = 0;
    VideoFrame unturned;
    AudioResampler resampler;
    std::unique_ptr<AVFrame, FrameDeleter> decoded{av_frame_alloc()};
    std::deque<Packet> videoPackets;
    std::deque<Packet> audioPackets;
    int64_t bufferedBytes = 0;
    double lastReadTime = 0; // item time of the last packet read
    bool isAtEndOfFile = false;
    bool hasSentVideoEnd = false;
    bool isVideoDrained = false;
    bool hasReportedEnd = false;
    int decodeErrors = 0;
    bool hasDamagedData = false;
    // Since the start or the last seek.
    bool hasDecodedPicture = false;
    // Why the pictures stop before the file's end: reading or decoding broke off there.
    QString breakReason;
    double lastPictureEnd = 0;
    // A seek in progress: pictures before its time are skipped.
    bool isSeeking = false;
    double seekTime = 0;
    SeekTolerance seekTolerance = SeekTolerance::Exact;
    uint64_t seekNumber = 0;
    std::shared_ptr<VideoFrame> seekCandidate; // the last skipped picture before the seek time
    bool isPrerolling = false;

    double fallbackFrameDuration() const {
        const double rate = file->nominalFrameRate();
        return rate > 0 ? 1.0 / rate : 1.0 / 30;
    }
    // Converts the decoded picture into `frame`, turned upright; false when it cannot be.
    bool convertUpright(VideoFrame& frame) {
        if (clockwiseQuarterTurns == 0)
            return converter.convert(decoded.get(), frame);
        if (!converter.convert(decoded.get(), unturned))
            return false;
        VideoFrameRotator::rotate(unturned, clockwiseQuarterTurns, frame);
        return true;
    }
    // Reading broke off: the packets read so far are still decoded, and the item ends after
    // their pictures.
    void breakOff(const QString& reason) {
        breakReason = reason;
        isAtEndOfFile = true;
    }
    double itemTime(int64_t timestamp, const AVStream* stream) const {
        return timestamp == AV_NOPTS_VALUE
                   ? lastReadTime
                   : timestamp * av_q2d(stream->time_base) - file->startTime();
    }
};

MediaPipeline::MediaPipeline(std::shared_ptr<MediaItem> item, PlayerSharedState& state,
                             Events events)
    : item_(std::move(item)), state_(state), events_(std::move(events)) {
    // A full queue that the reader makes room in wakes the thread at once.
    state_.frames.setRoomListener([this] { wake(); });
    thread_ = std::thread([this] { run(); });
}

MediaPipeline::~MediaPipeline() {
    state_.frames.setRoomListener({});
    isAborted_ = true;
    wake();
    thread_.join();
}

void MediaPipeline::seek(double time, SeekTolerance tolerance, uint64_t number) {
    {
        std::lock_guard lock(mutex_);
        hasSeekRequest_ = true;
        seekTime_ = time;
        seekTolerance_ = tolerance;
        seekNumber_ = number;
    }
    wakeUp_.notify_one();
}

void MediaPipeline::preroll() {
    {
        std::lock_guard lock(mutex_);
        hasPrerollRequest_ = true;
    }
    wakeUp_.notify_one();
}

void MediaPipeline::wake() {
    {
        std::lock_guard lock(mutex_);
        hasWakeRequest_ = true;
    }
    wakeUp_.notify_one();
}

void MediaPipeline::startSeek(Decoding& d) {
    d.file->seek(d.seekTime);
    d.video->flush();
    if (d.audio)
        d.audio->flush();
    d.resampler.reset();
    d.videoPackets.clear();
    d.audioPackets.clear();
    d.bufferedBytes = 0;
    d.isAtEndOfFile = d.hasSentVideoEnd = d.isVideoDrained = d.hasReportedEnd = false;
    d.hasDecodedPicture = false;
    d.breakReason.clear();
    d.seekCandidate.reset();
    d.isSeeking = true;
    state_.frames.clear();
    state_.audio.clear();
}

void MediaPipeline::placeSoughtPicture(Decoding& d, std::shared_ptr<VideoFrame> frame) {
    if (d.seekTolerance == SeekTolerance::KeyFrame) {
        // The seek lands on the key frame: the clock follows it.
        state_.clock.setTime(frame->time, HostClock::seconds());
        finishSeek(d, std::move(frame));
    } else if (frame->time < d.seekTime - sameTime) {
        d.seekCandidate = std::move(frame); // shown if the next picture is after the seek time
    } else {
        if (frame->time > d.seekTime + sameTime && d.seekCandidate)
            state_.frames.push(std::move(d.seekCandidate));
        finishSeek(d, std::move(frame));
    }
}

void MediaPipeline::finishSeek(Decoding& d, std::shared_ptr<VideoFrame> frame) {
    if (!frame)
        frame = std::move(d.seekCandidate);
    if (frame) {
        holdClockForLatePicture(*frame);
        state_.frames.push(std::move(frame));
    }
    d.seekCandidate.reset();
    d.isSeeking = false;
    events_.seekFinished(d.seekNumber);
}

// Decoding fell behind the clock (a first picture that is slow to come, a clip that decodes
// slower than real time): the clock goes back to the late picture, so that playback slows down
// instead of racing through the late pictures to the end. While sound paces the clock, the sound
// goes on and the pictures catch up with it.
void MediaPipeline::holdClockForLatePicture(const VideoFrame& frame) {
    const double now = HostClock::seconds();
    if (!state_.isClockPacedBySound && state_.clock.rate() > 0 &&
        state_.clock.time(now) - frame.time > maxLateness)
        state_.clock.setTime(frame.time, now);
}

void MediaPipeline::run() {
    Decoding d;
    if (!open(d))
        return;
    while (!isAborted_) {
        const bool hasNewSeek = takeRequests(d);
        if (!d.video) { // broken: wait for the end
            waitForWakeRequest();
            continue;
        }
        if (hasNewSeek) // start over at the key frame before the seek time
            startSeek(d);

        const double clockTime = state_.clock.time(HostClock::seconds());
        bool isBusy = readAhead(d, clockTime);
        const Step picture = decodePicture(d);
        if (picture == Step::stopped)
            continue;
        isBusy |= picture == Step::busy;
        isBusy |= decodeSound(d);
        reportPreroll(d);
        dropPastAndReportEnd(d, clockTime);
        if (!isBusy)
            waitWhileIdle();
    }
    closeDecoders(d);
}

bool MediaPipeline::open(Decoding& d) {
    QString error;
    d.file = MediaFile::open(item_->path(), &isAborted_, &error);
    if (d.file)
        d.video = StreamDecoder::open(d.file->videoStream(), &error);
    if (!d.file || !d.video) {
        if (!isAborted_)
            events_.failed(error);
        return false;
    }
    if (const AVStream* sound = d.file->audioStream()) {
        QString ignored; // a clip whose sound cannot be decoded still plays its picture
        d.audio = StreamDecoder::open(sound, &ignored);
    }
    d.clockwiseQuarterTurns = d.file->clockwiseQuarterTurns();
    d.videoStream = d.file->videoStream();
    d.audioStream = d.audio ? d.file->audioStream() : nullptr;
    events_.ready(d.file->duration(), d.file->nominalFrameRate(), d.audio != nullptr);
    return true;
}

bool MediaPipeline::takeRequests(Decoding& d) {
    bool hasNewSeek = false;
    std::lock_guard lock(mutex_);
    if (hasSeekRequest_) {
        hasSeekRequest_ = false;
        hasNewSeek = true;
        d.seekTime = seekTime_;
        d.seekTolerance = seekTolerance_;
        d.seekNumber = seekNumber_;
    }
    if (hasPrerollRequest_) {
        hasPrerollRequest_ = false;
        d.isPrerolling = true;
    }
    hasWakeRequest_ = false;
    return hasNewSeek;
}

void MediaPipeline::waitForWakeRequest() {
    std::unique_lock lock(mutex_);
    wakeUp_.wait(lock, [this] { return isAborted_ || hasWakeRequest_; });
}

bool MediaPipeline::readAhead(Decoding& d, double clockTime) {
    const bool wantsVideo = d.videoPackets.empty();
    const bool wantsAudio =
        d.audioStream && d.audioPackets.empty() && state_.audio.freeFrames() > 0;
    const bool isBelowForwardBuffer =
        d.lastReadTime - clockTime < item_->preferredForwardBufferDuration() &&
        d.bufferedBytes < maxBufferedBytes;
    if (d.isAtEndOfFile || !(wantsVideo || wantsAudio || isBelowForwardBuffer))
        return false;
    Decoding::Packet packet(av_packet_alloc());
    const int result = d.file->readPacket(packet.get());
    if (result == AVERROR_EOF && d.hasDamagedData) {
        d.breakOff(QStringLiteral("The file is damaged or cut off before its end."));
    } else if (result == AVERROR_EOF) {
        d.isAtEndOfFile = true;
    } else if (result < 0) {
        d.breakOff(QStringLiteral("The file could not be read to its end (%1).")
                       .arg(MediaFile::errorText(result)));
    } else if (packet->flags & AV_PKT_FLAG_CORRUPT) {
        d.hasDamagedData = true; // a damaged stretch that runs into the end breaks the file
    } else if (packet->stream_index == d.videoStream->index) {
        d.lastReadTime = d.itemTime(packet->pts, d.videoStream);
        d.bufferedBytes += packet->size;
        d.videoPackets.push_back(std::move(packet));
    } else if (d.audioStream && packet->stream_index == d.audioStream->index) {
        d.bufferedBytes += packet->size;
        d.audioPackets.push_back(std::move(packet));
    }
    return true;
}

MediaPipeline::Step MediaPipeline::decodePicture(Decoding& d) {
    if (d.isVideoDrained || state_.frames.isFull())
        return Step::idle;
    std::shared_ptr<VideoFrame> frame = state_.frames.acquire();
    if (!frame)
        return Step::idle;
    const int received = d.video->receive(d.decoded.get());
    if (received == 0) {
        if (d.convertUpright(*frame))
            queuePicture(d, std::move(frame));
        return Step::busy;
    }
    if (received == AVERROR_EOF && !d.hasDecodedPicture) {
        // A video none of whose pictures decodes is no video to play.
        fail(d, d.breakReason.isEmpty()
                    ? QStringLiteral("The file holds no picture that can be decoded.")
                    : d.breakReason);
        return Step::stopped;
    }
    if (received == AVERROR_EOF) {
        d.isVideoDrained = true;
        if (d.isSeeking) // sought past the last picture: show the last one there is
            finishSeek(d, nullptr);
        return Step::idle;
    }
    if (received == AVERROR(EAGAIN))
        return sendVideoPacket(d);
    if (++d.decodeErrors > maxDecodeErrors) {
        stopDecoding(d, QStringLiteral("The video could not be decoded (%1).")
                            .arg(MediaFile::errorText(received)));
        return Step::stopped;
    }
    return Step::idle;
}

void MediaPipeline::queuePicture(Decoding& d, std::shared_ptr<VideoFrame> frame) {
    frame->time = d.itemTime(d.decoded->best_effort_timestamp, d.videoStream);
    frame->duration = d.decoded->pkt_duration > 0
                          ? d.decoded->pkt_duration * av_q2d(d.videoStream->time_base)
                          : d.fallbackFrameDuration();
    d.lastPictureEnd = frame->time + frame->duration;
    d.decodeErrors = 0;
    d.hasDecodedPicture = true;
    if (d.isSeeking) {
        placeSoughtPicture(d, std::move(frame));
    } else {
        holdClockForLatePicture(*frame);
        state_.frames.push(std::move(frame));
    }
    if (const double rate = state_.pendingRate.exchange(0); rate != 0)
        state_.clock.setRate(rate, HostClock::seconds());
}

MediaPipeline::Step MediaPipeline::sendVideoPacket(Decoding& d) {
    if (!d.videoPackets.empty()) {
        const int sent = d.video->send(d.videoPackets.front().get());
        if (sent != AVERROR(EAGAIN)) {
            d.bufferedBytes -= d.videoPackets.front()->size;
            d.videoPackets.pop_front();
        }
        if (sent < 0 && sent != AVERROR(EAGAIN) && ++d.decodeErrors > maxDecodeErrors) {
            stopDecoding(d, QStringLiteral("The video could not be decoded (%1).")
                                .arg(MediaFile::errorText(sent)));
            return Step::stopped;
        }
        return Step::busy;
    }
    if (d.isAtEndOfFile && !d.hasSentVideoEnd) {
        d.video->send(nullptr);
        d.hasSentVideoEnd = true;
        return Step::busy;
    }
    return Step::idle;
}

bool MediaPipeline::decodeSound(Decoding& d) {
    if (!d.audio || d.isSeeking || state_.audio.freeFrames() <= AudioBuffer::sampleRate / 10)
        return false;
    const int received = d.audio->receive(d.decoded.get());
    if (received == 0) {
        const float* samples = nullptr;
        const double time = d.itemTime(d.decoded->best_effort_timestamp, d.audioStream);
        if (const int frames = d.resampler.convert(d.decoded.get(), &samples))
            state_.audio.write(samples, size_t(frames), time);
        return true;
    }
    if (received == AVERROR(EAGAIN) && !d.audioPackets.empty()) {
        if (d.audio->send(d.audioPackets.front().get()) != AVERROR(EAGAIN)) {
            d.bufferedBytes -= d.audioPackets.front()->size;
            d.audioPackets.pop_front();
        }
        return true;
    }
    return false;
}

void MediaPipeline::reportPreroll(Decoding& d) {
    if (d.isPrerolling &&
        (state_.frames.size() >= prerollPictures || state_.frames.isFull() || d.isVideoDrained)) {
        d.isPrerolling = false;
        events_.prerolled();
    }
}

void MediaPipeline::dropPastAndReportEnd(Decoding& d, double clockTime) {
    // Pictures that a later due picture replaces are dropped even when nobody draws them, so
    // that playback goes on (and ends) without a reader.
    state_.frames.dropSuperseded(clockTime);
    state_.audio.discardBefore(clockTime - staleSound);
    if (d.isVideoDrained && !d.isSeeking && !d.hasReportedEnd && state_.frames.size() <= 1 &&
        clockTime >= d.lastPictureEnd && state_.clock.rate() > 0) {
        d.hasReportedEnd = true;
        events_.reachedEnd(d.lastPictureEnd, d.seekNumber, d.breakReason);
    }
}

void MediaPipeline::waitWhileIdle() {
    std::unique_lock lock(mutex_);
    wakeUp_.wait_for(lock, idleWait, [this] {
        return isAborted_ || hasWakeRequest_ || hasSeekRequest_ || hasPrerollRequest_;
    });
}

void MediaPipeline::fail(Decoding& d, const QString& text) {
    events_.failed(text);
    d.video.reset(); // decode nothing more; the pictures already decoded stay
}

// The decoder gives up: the pictures it gave are shown and the item ends after them. Without any
// since the start or the last seek there is nothing to show, and the item fails.
void MediaPipeline::stopDecoding(Decoding& d, const QString& text) {
    if (!d.hasDecodedPicture)
        return fail(d, text);
    d.breakOff(text);
    d.isVideoDrained = true;
    if (d.isSeeking)
        finishSeek(d, nullptr);
}

void MediaPipeline::closeDecoders(Decoding& d) {
    // Closing the decoders waits for their own threads to finish the pictures they work on: that
    // happens on the closer's thread, so that whoever replaced the item does not wait for it.
    // The memory they free there goes back to the system, so that a show's switches do not pile
    // it up in the allocator.
    BackgroundCloser::shared().close(
        [video = std::shared_ptr<StreamDecoder>(std::move(d.video)),
         audio = std::shared_ptr<StreamDecoder>(std::move(d.audio))]() mutable {
            video.reset();
            audio.reset();
            FreedMemoryReturn::giveBack();
        });
}
