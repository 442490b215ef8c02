/*
 * Turns the sound track of a media file into one list of mono samples. Packets go from the file to
 * the decoder, the decoded blocks go to the converter, and the converter appends to the signal
 * that is returned. The flag hasRoom carries the converter's answer back, so reading and decoding
 * stop once the signal is full or a block cannot be converted. At the end the decoder is emptied
 * before the converter, because the decoder's last blocks still have to pass through it.
 */
#include "platform/media/MonoSampleReader.h"

#include "platform/media/FrameChannelLayout.h"
#include "platform/media/MediaDurationLimit.h"
#include "platform/media/MediaFile.h"
#include "platform/media/StreamDecoder.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {

// Room reserved up front at most; a longer signal grows as it is read.
constexpr double largestReservation = 30.0 * 60;

// Converts decoded blocks of any layout, format and rate into mono signed 16-bit at 44.1 kHz
// and appends them, divided by 32767, to the signal.
class MonoConverter {
public:
    MonoConverter(std::vector<float>& signal, size_t limit) : signal_(signal), limit_(limit) {}
    ~MonoConverter() { swr_free(&context_); }
    MonoConverter(const MonoConverter&) = delete;
    MonoConverter& operator=(const MonoConverter&) = delete;

    // False once the signal is full or the block cannot be converted.
    bool append(const AVFrame* frame) {
        // The first block supplies the layout, format and rate for the resampler, which is then
        // kept for the blocks after it.
        if (!context_ && !open(frame))
            return false;
        return convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    }
    // Takes the samples the converter still holds.
    void finish() {
        // Without a context no block was ever converted, so there is nothing to flush. Null input
        // with a count of 0 makes swr_convert() give out its delayed samples.
        if (context_)
            convert(nullptr, 0);
    }

private:
    bool open(const AVFrame* frame) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        AVChannelLayout input = frameChannelLayout(frame);
        const int result = swr_alloc_set_opts2(
            &context_, &mono, AV_SAMPLE_FMT_S16, MonoSampleReader::sampleRate, &input,
            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&input);
        if (result < 0 || swr_init(context_) < 0) {
            // Leaves context_ null again, so that a half-made resampler is not mistaken for an
            // open one.
            swr_free(&context_);
            return false;
        }
        return true;
    }

    bool convert(const uint8_t** input, int count) {
        // An upper bound that includes samples still held from earlier blocks; 1024 samples at 48
        // kHz alone come to about 941 at 44.1 kHz.
        const int capacity = swr_get_out_samples(context_, count);
        if (capacity <= 0)
            return signal_.size() < limit_;
        buffer_.resize(size_t(capacity));
        auto* out = reinterpret_cast<uint8_t*>(buffer_.data());
        const int converted = swr_convert(context_, &out, capacity, input, count);
        if (converted < 0)
            return false;
        // Cannot wrap below zero: no call appends more than the room left, so the size never
        // passes limit_.
        const size_t room = limit_ - signal_.size();
        const size_t taken = std::min(size_t(converted), room);
        for (size_t i = 0; i < taken; ++i)
            signal_.push_back(float(buffer_[i]) / 32767.0f);
        return signal_.size() < limit_;
    }

    std::vector<float>& signal_;
    const size_t limit_;
    SwrContext* context_ = nullptr;
    std::vector<int16_t> buffer_;
};

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

} // namespace

std::vector<float> MonoSampleReader::read(const QString& path, double duration,
                                          const std::atomic<bool>& cancel) {
    if (!isAnalysableMediaDuration(duration))
        return {};
    QString error;
    const std::unique_ptr<MediaFile> file = MediaFile::open(path, &cancel, &error);
    if (!file || !file->audioStream())
        return {};
    const AVStream* stream = file->audioStream();
    const std::unique_ptr<StreamDecoder> decoder = StreamDecoder::open(stream, &error);
    if (!decoder)
        return {};

    std::vector<float> signal;
    // For 10 seconds this reserves 441,000 samples and the limit below is 485,100; for two hours
    // it reserves only the 79,380,000 samples of half an hour.
    signal.reserve(size_t(std::min(duration, largestReservation) * sampleRate));
    MonoConverter converter(signal, size_t(std::ceil((duration + 1.0) * sampleRate)));
    const std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());

    bool hasRoom = true;
    auto drain = [&] {
        while (hasRoom && decoder->receive(frame.get()) == 0) {
            hasRoom = converter.append(frame.get());
            av_frame_unref(frame.get());
        }
    };
    while (hasRoom) {
        if (cancel.load(std::memory_order_relaxed))
            return {};
        const int result = file->readPacket(packet.get());
        if (result < 0)
            break; // the end, or a failure: keep what was read
        if (packet->stream_index == stream->index) {
            // A decoder that is full takes the packet once its output has been taken.
            if (decoder->send(packet.get()) == AVERROR(EAGAIN)) {
                drain();
                decoder->send(packet.get());
            }
            drain();
        }
        // The packet is reused, so its data is released on each round, also when it belonged to
        // another stream.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input has ended, so it hands out the blocks it was
    // holding back.
    if (hasRoom && decoder->send(nullptr) >= 0)
        drain();
    if (hasRoom)
        converter.finish();
    // A cancel set after the loop's last look at it still gives an empty result, not a partial
    // signal.
    if (cancel.load(std::memory_order_relaxed))
        return {};
    return signal;
}
