/*
 * Opens a local video file through FFmpeg, picks its video and sound tracks and hands out their
 * packets. open() checks the path, opens the bytes, probes the format and only then lets a demuxer
 * read them, so that a refused format never gets that far. Each step that can block runs against
 * deadline_, which interrupted() checks together with the caller's abort flag. Times given to
 * seek() count from the video track's first timestamp, kept in startTime_.
 */
#include "platform/media/MediaFile.h"

#include "platform/HostClock.h"
#include "platform/media/FfmpegLog.h"

#include <QFileInfo>

#include <cmath>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

namespace {

// Demuxers that read other files or network resources named inside the file (playlists,
// manifests, session descriptions, image sequences). They are refused whatever the file is
// called.
constexpr const char* refusedDemuxers[] = {
    "hls", "applehttp", "concat", "dash", "webm_dash_manifest", "sdp", "rtsp",
    "rtp", "imf",       "image2", "tee"};

// In seconds. The first covers the whole of open(), the second a single read or seek.
constexpr double openTimeout = 10.0;
constexpr double readTimeout = 5.0;

// Compares whole entries, so a name that merely contains a refused one is not caught.
bool isRefusedDemuxer(const char* names) {
    // A demuxer's name can list several, comma-separated ("mov,mp4,m4a,…").
    const QStringList list = QString::fromLatin1(names).split(QLatin1Char(','));
    for (const char* refused : refusedDemuxers)
        if (list.contains(QLatin1String(refused)))
            return true;
    return false;
}

// The container may ask to open further files (segments, references): never allowed.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The display matrix gives the angle the picture turns counter-clockwise; the older "rotate"
// tag the degrees it turns clockwise. Angles that are not quarter turns are rounded to one.
int clockwiseQuarterTurnsOf(const AVStream* video) {
    double clockwiseDegrees = 0;
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // A matrix is nine 32-bit numbers; a shorter block is not read, and the tag is tried instead.
    if (matrix && size >= 9 * sizeof(int32_t)) {
        clockwiseDegrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    } else if (const AVDictionaryEntry* tag = av_dict_get(video->metadata, "rotate", nullptr, 0)) {
        clockwiseDegrees = QString::fromUtf8(tag->value).toDouble();
    }
    if (!std::isfinite(clockwiseDegrees)) // a degenerate matrix or a tag that is no number
        return 0;
    // Rounds to the nearest quarter: 359 gives 4, which wraps to 0, and 450 is first cut to 90 and
    // gives 1. A matrix angle of 90 counter-clockwise arrives as -90 and gives -1, which becomes
    // 3.
    const int turns = int(std::lround(std::fmod(clockwiseDegrees, 360.0) / 90)) % 4;
    return turns < 0 ? turns + 4 : turns;
}

} // namespace

// An empty result means that no problem was found. The order matters to the user, as the first
// problem met is the one shown.
QString MediaFile::fileProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("The file does not exist.");
    if (info.isDir())
        return QStringLiteral("The path names a folder, not a video file.");
    struct stat status {};
    // Pipes, sockets and devices exist and can be readable, but opening or reading them could
    // block. stat follows links, so a link to a regular file passes.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("The path does not name a regular file.");
    if (!info.isReadable())
        return QStringLiteral("The file cannot be read.");
    if (status.st_size == 0)
        return QStringLiteral("The file is empty.");
    return {};
}

QString MediaFile::errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg calls this while it waits, and a result other than 0 makes the running operation fail.
// The object's address is registered as the opaque pointer, so it must not move.
int MediaFile::interrupted(void* opaque) {
    const auto* self = static_cast<MediaFile*>(opaque);
    if (self->abort_ && self->abort_->load(std::memory_order_relaxed))
        return 1;
    return HostClock::seconds() > self->deadline_.load(std::memory_order_relaxed) ? 1 : 0;
}

// Stores a point in time, not a length, so each operation has to arm it again; otherwise it would
// run against the previous one's deadline.
void MediaFile::armDeadline(double seconds) {
    deadline_.store(HostClock::seconds() + seconds, std::memory_order_relaxed);
}

// On failure it returns null with the reason in `error`, if given; the destructor releases
// whatever was opened up to then.
std::unique_ptr<MediaFile> MediaFile::open(const QString& path, const std::atomic<bool>* abort,
                                           QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return nullptr;
    };
    if (const QString problem = fileProblem(path); !problem.isEmpty())
        return fail(problem);
    FfmpegLog::install();

    std::unique_ptr<MediaFile> file(new MediaFile);
    file->abort_ = abort;
    file->armDeadline(openTimeout);
    const AVIOInterruptCB interrupt{&MediaFile::interrupted, file.get()};
    // "file:" keeps a colon in the file name from being read as a protocol.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());

    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
    int result = avio_open2(&file->io_, url.constData(), AVIO_FLAG_READ, &interrupt, &ioOptions);
    av_dict_free(&ioOptions);
    if (result < 0)
        return fail(QStringLiteral("The file cannot be opened (%1).").arg(errorText(result)));

    const AVInputFormat* format = nullptr;
    // Detects the format from the content with the name as a hint, and keeps the bytes it read so
    // that the demuxer starts at the beginning.
    result = av_probe_input_buffer2(file->io_, &format, url.constData(), nullptr, 0, 0);
    if (result < 0 || !format)
        return fail(QStringLiteral("The file is not a video that can be played (%1).")
                        .arg(result < 0 ? errorText(result) : QStringLiteral("unknown format")));
    if (isRefusedDemuxer(format->name))
        return fail(QStringLiteral("The file is a playlist or stream description (%1), not a "
                                   "video; it is not opened.")
                        .arg(QString::fromLatin1(format->name)));

    file->context_ = avformat_alloc_context();
    file->context_->pb = file->io_;
    // Marks the byte stream as the caller's: closing the context leaves it open, and the
    // destructor closes it.
    file->context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    file->context_->interrupt_callback = interrupt;
    // Must be set before avformat_open_input(), as the demuxer may already ask for other files
    // while reading the header.
    file->context_->io_open = refuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    result = avformat_open_input(&file->context_, url.constData(), format, &options);
    av_dict_free(&options);
    if (result < 0) // avformat_open_input frees the context on failure
        return fail(QStringLiteral("The file is not a video that can be played (%1).")
                        .arg(errorText(result)));

    result = avformat_find_stream_info(file->context_, nullptr);
    if (result < 0)
        return fail(
            QStringLiteral("The file's tracks cannot be read (%1).").arg(errorText(result)));

    file->videoIndex_ = av_find_best_stream(file->context_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (file->videoIndex_ < 0)
        return fail(QStringLiteral("The file has no video track."));
    const AVStream* video = file->context_->streams[file->videoIndex_];
    // Scaling and encoding need a real size, so a track without one is turned down here.
    if (video->codecpar->width <= 0 || video->codecpar->height <= 0)
        return fail(QStringLiteral("The file's video track has no picture size."));
    // Naming the video track prefers sound that belongs to the same programme. No sound is no
    // error: the index stays negative and audioStream() gives null.
    file->audioIndex_ =
        av_find_best_stream(file->context_, AVMEDIA_TYPE_AUDIO, -1, file->videoIndex_, nullptr, 0);

    if (video->start_time != AV_NOPTS_VALUE)
        file->startTime_ = video->start_time * av_q2d(video->time_base);
    // The container's length is in microseconds: 12,500,000 becomes 12.5 s. The video track's own
    // length is the second choice, and NaN stands for unknown, so callers must test for it.
    if (file->context_->duration > 0)
        file->duration_ = double(file->context_->duration) / AV_TIME_BASE;
    else if (video->duration > 0)
        file->duration_ = video->duration * av_q2d(video->time_base);
    else
        file->duration_ = std::nan("");
    if (video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0)
        file->nominalFrameRate_ = av_q2d(video->avg_frame_rate);
    file->clockwiseQuarterTurns_ = clockwiseQuarterTurnsOf(video);
    return file;
}

MediaFile::~MediaFile() {
    // The context goes first because it still refers to io_. Either may be null after a failed
    // open().
    if (context_)
        avformat_close_input(&context_);
    if (io_)
        avio_closep(&io_); // opened by avio_open2, so closed (not only freed) here
}

AVStream* MediaFile::videoStream() const {
    return context_->streams[videoIndex_];
}

// Tests the track's tag, not its codec: HEVC under another tag gives false.
bool MediaFile::isVideoStoredForPlayback() const {
    const uint32_t tag = videoStream()->codecpar->codec_tag;
    return tag == MKTAG('h', 'v', 'c', '1') || tag == MKTAG('a', 'v', 'c', '1');
}

AVStream* MediaFile::audioStream() const {
    return audioIndex_ >= 0 ? context_->streams[audioIndex_] : nullptr;
}

// Gives FFmpeg's code unchanged: AVERROR_EOF at the end, another negative value on failure,
// including a timeout or an abort. The caller unrefs the packet.
int MediaFile::readPacket(AVPacket* packet) {
    armDeadline(readTimeout);
    return av_read_frame(context_, packet);
}

bool MediaFile::seek(double itemTime) {
    armDeadline(readTimeout);
    const AVStream* video = videoStream();
    // Turns item time into the track's ticks: 2 s with a start of 0.5 s and a time base of 1/600
    // gives 1500.
    const auto target = int64_t(std::llround((itemTime + startTime_) / av_q2d(video->time_base)));
    // Backward lands on a key frame at or before the target, since decoding can only start there;
    // the first pictures may therefore be earlier than the time asked for.
    return av_seek_frame(context_, videoIndex_, target, AVSEEK_FLAG_BACKWARD) >= 0;
}
