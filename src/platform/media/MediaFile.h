#pragma once

#include <QString>

#include <atomic>
#include <memory>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;

// A video file opened for reading with FFmpeg, safely: only a local regular file is opened,
// only through the "file" protocol, never with a playlist-style demuxer (HLS, concat, DASH,
// image sequences, SDP …) whatever the file's name, and never any second file that the
// container names. Every blocking read is bounded by an interrupt callback (an abort flag and
// a deadline), so a read never hangs a thread.
class MediaFile {
public:
    // Opens the file and reads its stream information. On failure returns null and sets a
    // clear error text for the performer. `abort` stops a long open from another thread.
    static std::unique_ptr<MediaFile> open(const QString& path, const std::atomic<bool>* abort,
                                           QString* error);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    AVFormatContext* context() const { return context_; }
    AVStream* videoStream() const;
    AVStream* audioStream() const; // null when the file has no sound
    // Item time of the first picture: timestamps are shifted so that the item starts at 0.
    double startTime() const { return startTime_; }
    // Length in seconds; NaN when the container does not say.
    double duration() const { return duration_; }
    // The video track's nominal frame rate; 0 when the file names none.
    double nominalFrameRate() const { return nominalFrameRate_; }
    // Quarter turns clockwise (0 to 3) that stand the stored pictures upright for display, from
    // the track's display matrix or, without one, its "rotate" tag (degrees clockwise). A phone
    // clip shot upright stores landscape pictures and asks for one turn.
    int clockwiseQuarterTurns() const { return clockwiseQuarterTurns_; }
    // Whether the video is stored under one of the two codecs that play smoothly as they are
    // (tagged "hvc1" or "avc1").
    bool isVideoStoredForPlayback() const;

    // Reads the next packet (an FFmpeg error code: 0, AVERROR_EOF or another failure).
    int readPacket(AVPacket* packet);
    // Moves the reading position to the key frame at or before the item time.
    bool seek(double itemTime);
    // Text for an FFmpeg error code.
    static QString errorText(int code);
    // Why the path cannot be opened as a video file (missing, a folder, not a regular file,
    // unreadable, empty), for the performer; empty when it may be.
    static QString fileProblem(const QString& path);

private:
    MediaFile() = default;
    static int interrupted(void* opaque);
    void armDeadline(double seconds);

    AVFormatContext* context_ = nullptr;
    AVIOContext* io_ = nullptr;
    const std::atomic<bool>* abort_ = nullptr;
    std::atomic<double> deadline_{0};
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    double startTime_ = 0;
    double duration_ = 0;
    double nominalFrameRate_ = 0;
    int clockwiseQuarterTurns_ = 0;
};
