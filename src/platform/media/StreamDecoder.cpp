/*
 * Wraps one FFmpeg decoder for a stream, using VAAPI for video where the machine offers it and
 * software decoding otherwise. open() prepares the context and tries the hardware before the codec
 * is opened; after that packets go in through send() and frames come out of receive(). A non-null
 * hardwareFrame_ marks that hardware was set up: frames then arrive there first and are copied or
 * moved into the caller's frame.
 */
#include "platform/media/StreamDecoder.h"

#include "platform/media/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
}

namespace {

// Picks the VAAPI surface format when the decoder offers it, else the first software format.
AVPixelFormat chooseFormat(AVCodecContext* context, const AVPixelFormat* formats) {
    // tryHardware() stored the wanted format in opaque, since this callback is given only the
    // codec context.
    const auto wanted = AVPixelFormat(reinterpret_cast<intptr_t>(context->opaque));
    for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == wanted)
            return *format;
    return avcodec_default_get_format(context, formats);
}

} // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const AVStream* stream, QString* error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        *error = QStringLiteral("The file's %1 codec is not supported.")
                     .arg(QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id)));
        return nullptr;
    }
    // Owned from here on, so the destructor frees the context on the failure path too.
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
    decoder->context_ = avcodec_alloc_context3(codec);
    int result = avcodec_parameters_to_context(decoder->context_, stream->codecpar);
    if (result >= 0) {
        decoder->context_->pkt_timebase = stream->time_base;
        decoder->context_->thread_count = 0; // one per core
        // Must come before avcodec_open2(), which needs the device and the format callback in
        // place.
        if (codec->type == AVMEDIA_TYPE_VIDEO)
            decoder->tryHardware();
        result = avcodec_open2(decoder->context_, codec, nullptr);
    }
    if (result < 0) {
        *error = QStringLiteral("The file's %1 track cannot be decoded (%2).")
                     .arg(QString::fromLatin1(av_get_media_type_string(codec->type)),
                          MediaFile::errorText(result));
        return nullptr;
    }
    return decoder;
}

void StreamDecoder::tryHardware() {
    const AVCodec* codec = context_->codec;
    for (int index = 0;; ++index) {
        const AVCodecHWConfig* config = avcodec_get_hw_config(codec, index);
        if (!config)
            return;
        if (config->device_type != AV_HWDEVICE_TYPE_VAAPI ||
            !(config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX))
            continue;
        if (av_hwdevice_ctx_create(&hardwareDevice_, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) <
            0)
            return; // no GPU decoder on this machine: software decoding
        // The context gets a reference of its own; hardwareDevice_ keeps the other until the
        // destructor.
        context_->hw_device_ctx = av_buffer_ref(hardwareDevice_);
        hardwarePixelFormat_ = config->pix_fmt;
        context_->opaque = reinterpret_cast<void*>(intptr_t(config->pix_fmt));
        context_->get_format = chooseFormat;
        hardwareFrame_ = av_frame_alloc();
        return;
    }
}

StreamDecoder::~StreamDecoder() {
    avcodec_free_context(&context_);
    av_buffer_unref(&hardwareDevice_);
    av_frame_free(&hardwareFrame_);
}

// Hands FFmpeg's result on as it is: AVERROR(EAGAIN) means that frames must be received first. A
// null packet starts the draining at the end of the stream.
int StreamDecoder::send(const AVPacket* packet) {
    return avcodec_send_packet(context_, packet);
}

int StreamDecoder::receive(AVFrame* frame) {
    if (!hardwareFrame_)
        return avcodec_receive_frame(context_, frame);
    const int result = avcodec_receive_frame(context_, hardwareFrame_);
    if (result < 0)
        return result;
    if (hardwareFrame_->format != hardwarePixelFormat_) { // the decoder fell back to software
        // av_frame_move_ref() overwrites its target without releasing it, so the old content has
        // to go first.
        av_frame_unref(frame);
        av_frame_move_ref(frame, hardwareFrame_);
        return 0;
    }
    // An empty frame makes the transfer allocate new buffers and choose the format itself.
    av_frame_unref(frame);
    // VAAPI gives NV12 for 8-bit and P010 for 10-bit video: the layouts we upload.
    int copied = av_hwframe_transfer_data(frame, hardwareFrame_, 0);
    // The transfer copies only the picture; the timestamp and other properties need this second
    // step.
    if (copied >= 0)
        copied = av_frame_copy_props(frame, hardwareFrame_);
    av_frame_unref(hardwareFrame_);
    return copied;
}

void StreamDecoder::flush() {
    // Drops what the decoder has buffered, as needed before packets from another position; it also
    // lets a drained decoder take packets again.
    avcodec_flush_buffers(context_);
}
