/*
 * Decodes a source's video, encodes it again with libx265 and writes it to a QuickTime movie
 * beside its untouched sound packets. HevcEncoder::encode() makes one HevcEncoding for each call,
 * and run() opens source, encoder and movie in that order, since each step reads what the one
 * before set up. Video packets then go through decode(), convert() and encode() to write(), while
 * sound goes through copySound() to the same write(). Steps return false after storing their text
 * in error_, and outcome() turns that into a failure or, if the flag is set, a cancel.
 */
#include "platform/media/HevcEncoder.h"

#include "platform/media/FfmpegLog.h"
#include "platform/media/MediaFile.h"
#include "platform/media/StreamDecoder.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Shared by isAvailable() and openEncoder(), so both ask for the same encoder.
constexpr const char* hevcEncoderName = "libx265";

// FFmpeg's free functions take the address of a pointer and null it; these deleters give them the
// address of their own copy.
struct HevcCodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct HevcFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct HevcPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct HevcScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
// Closes the written file before the muxer goes.
struct HevcMuxerFree {
    void operator()(AVFormatContext* context) const {
        // Null when the movie was never created, or when run() has already closed it.
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

using HevcFrame = std::unique_ptr<AVFrame, HevcFrameFree>;
using HevcPacket = std::unique_ptr<AVPacket, HevcPacketFree>;

// 10-bit sources stay 10-bit; everything else becomes 8-bit 4:2:0.
AVPixelFormat encodedFormatFor(int sourceFormat) {
    // The descriptor is null for an unknown format, which then counts as 8-bit. The first
    // component decides: 10-bit 4:2:2 has depth 10 and becomes 10-bit 4:2:0, and a 12-bit source
    // is reduced to 10 bits as well.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(sourceFormat));
    return descriptor && descriptor->comp[0].depth > 8 ? AV_PIX_FMT_YUV420P10LE
                                                       : AV_PIX_FMT_YUV420P;
}

// One encode from opening the source to the movie's last byte.
class HevcEncoding {
public:
    HevcEncoding(const HevcEncoder::Settings& settings, const std::atomic<bool>& cancel,
                 std::atomic<float>& progress)
        : settings_(settings), cancel_(cancel), progress_(progress) {}

    // Runs once per object. Every early return leaves the cleanup to the members' destructors, so
    // a movie already created is closed but stays on disk without its trailer.
    HevcEncoder::Outcome run(const QString& sourcePath, const QString& destinationPath) {
        if (!openSource(sourcePath) || !openEncoder() || !openMovie(destinationPath))
            return outcome();
        HevcPacket packet(av_packet_alloc());
        for (;;) {
            // Relaxed order is enough: the flag carries no other data with it.
            if (cancel_.load(std::memory_order_relaxed))
                return {HevcEncoder::Status::Cancelled, {}};
            const int read = source_->readPacket(packet.get());
            if (read == AVERROR_EOF)
                break;
            if (read < 0)
                return failed(QStringLiteral("The video could not be read (%1).")
                                  .arg(MediaFile::errorText(read)));
            // Packets of all other tracks go to copySound(), which picks out the one sound track.
            const bool isHandled = packet->stream_index == videoIn_->index
                                       ? decode(packet.get())
                                       : copySound(packet.get());
            // The same packet is filled again on the next turn, so its data is let go first, also
            // when handling failed.
            av_packet_unref(packet.get());
            if (!isHandled)
                return outcome();
        }
        // Both codecs hold pictures back. The decoder is drained first because its last pictures
        // still have to enter the encoder, which accepts none after its own null.
        if (!decode(nullptr) || !encode(nullptr))
            return outcome();
        // The trailer completes the movie's index, so it follows the last packet.
        const int written = av_write_trailer(movie_.get());
        if (written < 0)
            return failed(QStringLiteral("The optimised copy could not be finished (%1).")
                              .arg(MediaFile::errorText(written)));
        // Sets pb to null as well, so the deleter does not close the file a second time.
        avio_closep(&movie_->pb);
        return {HevcEncoder::Status::Completed, {}};
    }

private:
    // The flag goes before the error text: a cancel also interrupts a blocked read, which then
    // comes back as a read error that should not be shown as a failure.
    HevcEncoder::Outcome outcome() const {
        if (cancel_.load(std::memory_order_relaxed))
            return {HevcEncoder::Status::Cancelled, {}};
        return {HevcEncoder::Status::Failed, error_};
    }
    // Returns false so that a step can store its text and give up in one statement.
    bool fail(const QString& text) {
        error_ = text;
        return false;
    }
    HevcEncoder::Outcome failed(const QString& text) {
        fail(text);
        return outcome();
    }

    bool openSource(const QString& path) {
        // The cancel flag goes along so that a read that blocks can be stopped from the other
        // thread.
        source_ = MediaFile::open(path, &cancel_, &error_);
        if (!source_)
            return false;
        videoIn_ = source_->videoStream();
        decoder_ = StreamDecoder::open(videoIn_, &error_);
        return decoder_ != nullptr;
    }

    // Needs the source's video stream, and must finish before openMovie(), which copies the opened
    // encoder's parameters into the track.
    bool openEncoder() {
        const AVCodec* codec = avcodec_find_encoder_by_name(hevcEncoderName);
        if (!codec)
            return fail(QStringLiteral("This system's FFmpeg has no HEVC encoder (libx265)."));
        encoder_.reset(avcodec_alloc_context3(codec));
        const AVCodecParameters* in = videoIn_->codecpar;
        encoder_->width = in->width;
        encoder_->height = in->height;
        encoder_->sample_aspect_ratio = in->sample_aspect_ratio;
        encoder_->pix_fmt = encodedFormatFor(in->format);
        // The encoder counts in the source's own ticks, so convert() can hand over the decoder's
        // timestamps without rescaling them.
        encoder_->time_base = videoIn_->time_base;
        encoder_->framerate = videoIn_->avg_frame_rate;
        encoder_->color_range =
            in->color_range == AVCOL_RANGE_JPEG ? AVCOL_RANGE_MPEG : in->color_range;
        encoder_->color_primaries = in->color_primaries;
        encoder_->color_trc = in->color_trc;
        encoder_->colorspace = in->color_space;
        // A QuickTime "hvc1" track carries the parameter sets in its sample description.
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // libx265 takes the thread count as its number of frame threads, and the context's
        // default of 1 as exactly one: 0 lets it choose by the machine's cores, as the ffmpeg tool
        // does.
        encoder_->thread_count = 0;
        AVDictionary* options = nullptr;
        av_dict_set_int(&options, "crf", settings_.crf, 0);
        av_dict_set(&options, "preset", settings_.preset.toUtf8().constData(), 0);
        av_dict_set(&options, "x265-params", "log-level=error", 0);
        // Takes the options it knows and leaves the others in the dictionary, which is why the
        // dictionary is freed afterwards on success and failure alike.
        const int opened = avcodec_open2(encoder_.get(), codec, &options);
        av_dict_free(&options);
        if (opened < 0)
            return fail(QStringLiteral("The HEVC encoder could not start (%1).")
                            .arg(MediaFile::errorText(opened)));
        return true;
    }

    // Every track and tag must be in place before avformat_write_header(), which fixes the movie's
    // structure. The file itself is created only after the sound track has been accepted.
    bool openMovie(const QString& path) {
        AVFormatContext* movie = nullptr;
        avformat_alloc_output_context2(&movie, nullptr, "mov", nullptr);
        movie_.reset(movie);
        videoOut_ = avformat_new_stream(movie, nullptr);
        avcodec_parameters_from_context(videoOut_->codecpar, encoder_.get());
        // Set after the parameters are copied, which would overwrite it; left at zero, the muxer
        // would choose a tag itself.
        videoOut_->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
        // Only a wish: writing the header may replace it, so encode() rescales each packet to
        // whatever the stream holds by then.
        videoOut_->time_base = encoder_->time_base;
        videoOut_->avg_frame_rate = videoIn_->avg_frame_rate;
        copyDisplayMatrix();
        if (const AVStream* sound = source_->audioStream(); sound && !addSoundTrack(sound))
            return false;
        for (const auto& [key, value] : settings_.metadata)
            av_dict_set(&movie->metadata, key.constData(), value.constData(), 0);

        // The prefix keeps a colon in the path from being read as a protocol name.
        const QByteArray url = "file:" + QFile::encodeName(path);
        AVDictionary* ioOptions = nullptr;
        av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
        const int created =
            avio_open2(&movie->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
        av_dict_free(&ioOptions);
        if (created < 0)
            return fail(QStringLiteral("The optimised copy could not be created (%1).")
                            .arg(MediaFile::errorText(created)));
        AVDictionary* options = nullptr;
        // Lets the muxer write keys of the caller's choosing; without it, only the tags it knows
        // are kept.
        av_dict_set(&options, "movflags", "use_metadata_tags", 0);
        const int header = avformat_write_header(movie, &options);
        av_dict_free(&options);
        if (header < 0)
            return fail(QStringLiteral("The optimised copy could not be started (%1).")
                            .arg(MediaFile::errorText(header)));
        return true;
    }

    // The pictures are encoded unturned, so the rotation has to travel as side data. A source
    // without a matrix gets none.
    void copyDisplayMatrix() {
        size_t size = 0;
        const uint8_t* matrix = av_stream_get_side_data(videoIn_, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (!matrix)
            return;
        // The new block belongs to the output stream and is freed with it.
        if (uint8_t* copy = av_stream_new_side_data(videoOut_, AV_PKT_DATA_DISPLAYMATRIX, size))
            std::memcpy(copy, matrix, size);
    }

    bool addSoundTrack(const AVStream* sound) {
        // Only 1 means that the container can hold the codec; 0 and negative answers (not known)
        // are both refused. Failing here ends the encode before any file is created.
        if (avformat_query_codec(movie_->oformat, sound->codecpar->codec_id,
                                 FF_COMPLIANCE_NORMAL) != 1)
            return fail(QStringLiteral("The sound track (%1) cannot be kept in an optimised copy.")
                            .arg(QString::fromLatin1(avcodec_get_name(sound->codecpar->codec_id))));
        soundIn_ = sound;
        soundOut_ = avformat_new_stream(movie_.get(), nullptr);
        avcodec_parameters_copy(soundOut_->codecpar, sound->codecpar);
        // A tag from the source's container may mean nothing in QuickTime; zero lets the muxer
        // pick the fitting one.
        soundOut_->codecpar->codec_tag = 0;
        soundOut_->time_base = sound->time_base;
        return true;
    }

    bool copySound(AVPacket* packet) {
        if (!soundIn_ || packet->stream_index != soundIn_->index)
            return true; // subtitles, data and further tracks stay behind
        // As for the video, the muxer may have changed the output time base when it wrote the
        // header.
        av_packet_rescale_ts(packet, soundIn_->time_base, soundOut_->time_base);
        packet->stream_index = soundOut_->index;
        // The byte position belonged to the source file; -1 marks it as unknown.
        packet->pos = -1;
        return write(packet);
    }

    // Sends a packet (null: the end) to the decoder and every picture it gives to the encoder.
    bool decode(const AVPacket* packet) {
        // The loop below empties the decoder after each packet, so it has room for the next. End
        // of file means that it is already being drained and is no failure.
        if (const int sent = decoder_->send(packet); sent < 0 && sent != AVERROR_EOF)
            return fail(QStringLiteral("The video could not be decoded (%1).")
                            .arg(MediaFile::errorText(sent)));
        HevcFrame picture(av_frame_alloc());
        for (;;) {
            const int received = decoder_->receive(picture.get());
            // The first code asks for another packet, the second says that draining is complete;
            // both end this call normally.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return fail(QStringLiteral("The video could not be decoded (%1).")
                                .arg(MediaFile::errorText(received)));
            HevcFrame converted = convert(picture.get());
            // The converted frame holds its own reference or its own pixels, so the decoder's
            // picture can be released before encoding.
            av_frame_unref(picture.get());
            if (!converted || !encode(converted.get()))
                return false;
        }
    }

    // The decoded picture in the encoder's pixel format, with a timestamp that always advances.
    HevcFrame convert(AVFrame* picture) {
        HevcFrame out(av_frame_alloc());
        if (picture->format == encoder_->pix_fmt) {
            // Shares the decoder's buffers instead of copying the pixels.
            av_frame_ref(out.get(), picture);
        } else {
            // sws_getCachedContext keeps the old scaler if the parameters still match, and
            // otherwise frees it and makes a new one. Ownership is therefore given up with
            // release() and the result taken back, so that nothing is freed twice.
            scaler_.reset(sws_getCachedContext(scaler_.release(), picture->width, picture->height,
                                               AVPixelFormat(picture->format), encoder_->width,
                                               encoder_->height, encoder_->pix_fmt, SWS_BICUBIC,
                                               nullptr, nullptr, nullptr));
            out->format = encoder_->pix_fmt;
            out->width = encoder_->width;
            out->height = encoder_->height;
            // Format and size must be set before this, as the buffer is allocated from them.
            if (!scaler_ || av_frame_get_buffer(out.get(), 0) < 0 ||
                sws_scale_frame(scaler_.get(), out.get(), picture) < 0) {
                fail(QStringLiteral("The video's pictures could not be converted."));
                return nullptr;
            }
        }
        // A missing or repeated time becomes one tick after the last: after 100, a picture at 100
        // or 98 is sent as 101. The first picture without a time starts at 0. AV_NOPTS_VALUE is
        // the lowest 64-bit number, so a real first time, even a negative one, passes unchanged.
        int64_t pts = picture->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE || pts <= lastPts_)
            pts = lastPts_ == AV_NOPTS_VALUE ? 0 : lastPts_ + 1;
        lastPts_ = pts;
        out->pts = pts;
        // The reference carries over the source's picture type, which could force the encoder's
        // choice; none leaves it free to place its own key frames.
        out->pict_type = AV_PICTURE_TYPE_NONE;
        return out;
    }

    // Sends a picture (null: the end) to the encoder and writes every packet it gives.
    bool encode(const AVFrame* picture) {
        // After a null picture the encoder accepts no more, so run() sends it last.
        if (const int sent = avcodec_send_frame(encoder_.get(), picture); sent < 0)
            return fail(QStringLiteral("The video could not be encoded (%1).")
                            .arg(MediaFile::errorText(sent)));
        HevcPacket packet(av_packet_alloc());
        // One picture may give no packet or several, because the encoder looks ahead and reorders.
        for (;;) {
            const int received = avcodec_receive_packet(encoder_.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return fail(QStringLiteral("The video could not be encoded (%1).")
                                .arg(MediaFile::errorText(received)));
            // Comes before the rescaling, since reportProgress() reads the time in the encoder's
            // time base.
            reportProgress(packet->pts);
            av_packet_rescale_ts(packet.get(), encoder_->time_base, videoOut_->time_base);
            packet->stream_index = videoOut_->index;
            if (!write(packet.get()))
                return false;
        }
    }

    void reportProgress(int64_t pts) {
        const double duration = source_->duration();
        // Written as a negation so that NaN, MediaFile's mark for an unknown length, is caught
        // too; progress then stays at 0.
        if (pts == AV_NOPTS_VALUE || !(duration > 0))
            return;
        // With a time base of 1/600, a start of 1 s and a length of 8 s, pts 3000 is 5 s into the
        // source and gives (5 - 1) / 8 = 0.5. Packets come in decoding order, so the value can
        // step back slightly.
        const double done = (pts * av_q2d(encoder_->time_base) - source_->startTime()) / duration;
        progress_.store(float(std::clamp(done, 0.0, 1.0)), std::memory_order_relaxed);
    }

    // The muxer holds packets back to order both tracks by time. It takes over the packet's
    // reference and leaves it blank, so the caller may reuse or unref it.
    bool write(AVPacket* packet) {
        if (const int written = av_interleaved_write_frame(movie_.get(), packet); written < 0)
            return fail(QStringLiteral("The optimised copy could not be written (%1).")
                            .arg(MediaFile::errorText(written)));
        return true;
    }

    // These three belong to the caller and must outlive the object.
    const HevcEncoder::Settings& settings_;
    const std::atomic<bool>& cancel_;
    std::atomic<float>& progress_;
    QString error_;
    // Owns the streams behind videoIn_ and soundIn_. Declared before the decoder and the movie, it
    // is destroyed after them.
    std::unique_ptr<MediaFile> source_;
    const AVStream* videoIn_ = nullptr;
    const AVStream* soundIn_ = nullptr;
    std::unique_ptr<StreamDecoder> decoder_;
    std::unique_ptr<AVCodecContext, HevcCodecContextFree> encoder_;
    std::unique_ptr<SwsContext, HevcScalerFree> scaler_;
    std::unique_ptr<AVFormatContext, HevcMuxerFree> movie_;
    // Both output streams belong to movie_ and are freed with it.
    AVStream* videoOut_ = nullptr;
    AVStream* soundOut_ = nullptr;
    // The last time given to the encoder, in its time base; the no-value mark means that no
    // picture has been sent yet.
    int64_t lastPts_ = AV_NOPTS_VALUE;
};

} // namespace

bool HevcEncoder::isAvailable() {
    return avcodec_find_encoder_by_name(hevcEncoderName) != nullptr;
}

HevcEncoder::Outcome HevcEncoder::encode(const QString& sourcePath, const QString& destinationPath,
                                         const Settings& settings, const std::atomic<bool>& cancel,
                                         std::atomic<float>& progress) {
    FfmpegLog::install();
    // Clears what an earlier encode left in the caller's counter before the source is opened.
    progress.store(0, std::memory_order_relaxed);
    return HevcEncoding(settings, cancel, progress).run(sourcePath, destinationPath);
}
