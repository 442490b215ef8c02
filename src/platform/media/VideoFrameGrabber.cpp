/*
 * Each grab passes one picture through a chain: seek in the file, feed packets to the decoder,
 * keep the newest decoded picture, then scale and turn it. The file, decoder and scaler outlive
 * the grab and are shared between calls, so the mutex is held for the whole of it. Opening is
 * attempted once and its outcome remembered.
 */
#include "platform/media/VideoFrameGrabber.h"

#include "platform/media/MediaFile.h"
#include "platform/media/StreamDecoder.h"

#include <QTransform>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Owned by the stack, so whichever return ends the grab, the packet is freed.
struct GrabbedPacket {
    AVPacket* packet = av_packet_alloc();
    ~GrabbedPacket() { av_packet_free(&packet); }
};
struct GrabbedFrame {
    AVFrame* frame = av_frame_alloc();
    ~GrabbedFrame() { av_frame_free(&frame); }
};

} // namespace

VideoFrameGrabber::VideoFrameGrabber(QString path, QSize maximumSize, double tolerance)
    : path_(std::move(path)), maximumSize_(maximumSize), tolerance_(tolerance) {}

VideoFrameGrabber::~VideoFrameGrabber() {
    sws_freeContext(scaler_);
}

bool VideoFrameGrabber::open(const std::atomic<bool>* cancel) {
    // A failed attempt is not repeated: later grabs see the null decoder and return at once.
    if (hasTriedOpening_)
        return decoder_ != nullptr;
    hasTriedOpening_ = true;
    QString error;
    file_ = MediaFile::open(path_, cancel, &error);
    if (!file_)
        return false;
    decoder_ = StreamDecoder::open(file_->videoStream(), &error);
    if (!decoder_) {
        file_.reset();
        return false;
    }
    rotation_ = file_->clockwiseQuarterTurns() * 90;
    return true;
}

QImage VideoFrameGrabber::grab(double time, const std::atomic<bool>* cancel) {
    std::lock_guard lock(mutex_);
    if (!open(cancel) || !file_->seek(std::max(time - tolerance_, 0.0)))
        return {};
    // The previous grab may have left pictures in flight, or the decoder draining at the end of
    // the file.
    decoder_->flush();
    const AVStream* stream = file_->videoStream();
    const double timeBase = av_q2d(stream->time_base);
    GrabbedPacket packet;
    GrabbedFrame frame;
    GrabbedFrame last;
    bool isDraining = false;
    while (!(cancel && cancel->load(std::memory_order_relaxed))) {
        const int received = decoder_->receive(frame.frame);
        if (received == 0) {
            // A picture without a timestamp counts as the one asked for. Otherwise ticks become
            // item time: 180000 at 1/90000 is 2.0 s, less a start time of 0.5 gives 1.5.
            const double frameTime =
                frame.frame->best_effort_timestamp == AV_NOPTS_VALUE
                    ? time
                    : frame.frame->best_effort_timestamp * timeBase - file_->startTime();
            // The target of a move must be empty, or the picture it held would leak.
            av_frame_unref(last.frame);
            av_frame_move_ref(last.frame, frame.frame);
            // With time 5.0 and tolerance 0.5, a picture at 4.2 is passed over and one at 4.6 is
            // returned.
            if (frameTime >= time - tolerance_)
                return scaled(last.frame);
            continue;
        }
        if (received == AVERROR_EOF || (received != AVERROR(EAGAIN)))
            break;
        // Once draining there is no input left to offer, so asking again would loop forever.
        if (isDraining)
            break;
        if (file_->readPacket(packet.packet) < 0) {
            isDraining = true;
            decoder_->send(nullptr);
            continue;
        }
        if (packet.packet->stream_index == stream->index)
            decoder_->send(packet.packet);
        av_packet_unref(packet.packet);
    }
    // At the end of the file the last picture is the nearest one.
    if (cancel && cancel->load(std::memory_order_relaxed))
        return {};
    return last.frame->width > 0 ? scaled(last.frame) : QImage();
}

QImage VideoFrameGrabber::scaled(const AVFrame* frame) {
    const bool isTurned = rotation_ == 90 || rotation_ == 270;
    QSize upright =
        isTurned ? QSize(frame->height, frame->width) : QSize(frame->width, frame->height);
    if (upright.isEmpty())
        return {};
    if (upright.width() > maximumSize_.width() || upright.height() > maximumSize_.height())
        upright = upright.scaled(maximumSize_, Qt::KeepAspectRatio);
    // Scaling comes before turning, so the fitted size is swapped back: 1920×1080 turned 90° in a
    // 320×180 box fits upright as 101×180 and is scaled to 180×101. A very thin picture could
    // round to zero, hence the minimum of one.
    const QSize target =
        (isTurned ? QSize(upright.height(), upright.width()) : upright).expandedTo(QSize(1, 1));
    scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height,
                                   AVPixelFormat(frame->format), target.width(), target.height(),
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_)
        return {};
    QImage image(target, QImage::Format_RGBA8888);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    if (rotation_ == 0)
        return image;
    return image.transformed(QTransform().rotate(rotation_));
}
