#pragma once

#include <QString>

#include <memory>

struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

// Decodes the packets of one stream of a file. A video stream is decoded on the GPU through
// VAAPI when the machine offers it and in software otherwise; pictures that come back in GPU
// memory are brought to main memory by receive().
class StreamDecoder {
public:
    // Null with an error text when the stream's codec cannot be opened.
    static std::unique_ptr<StreamDecoder> open(const AVStream* stream, QString* error);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // FFmpeg codes: 0, AVERROR(EAGAIN) when output must be taken first, or an error.
    // A null packet starts draining.
    int send(const AVPacket* packet);
    // 0 with a picture or block of samples in `frame`, AVERROR(EAGAIN) when more input is
    // needed, AVERROR_EOF when drained, or an error.
    int receive(AVFrame* frame);
    // Forgets everything in flight (after a seek).
    void flush();

private:
    StreamDecoder() = default;
    void tryHardware();

    AVCodecContext* context_ = nullptr;
    AVBufferRef* hardwareDevice_ = nullptr;
    AVFrame* hardwareFrame_ = nullptr;
    int hardwarePixelFormat_ = -1;
};
