#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class MediaFile;
class StreamDecoder;
struct SwsContext;

// Takes still pictures out of a video file with FFmpeg: seeks to the key frame before a time,
// decodes up to the picture at that time (or at most `tolerance` before it), and scales it to
// fit a box, upright as the file's display matrix asks. For the song editor's thumbnails.
//
// The file is opened on the first grab. Grabs may come from any thread, one at a time (a second
// waits for the first).
class VideoFrameGrabber {
public:
    VideoFrameGrabber(QString path, QSize maximumSize, double tolerance);
    ~VideoFrameGrabber();
    VideoFrameGrabber(const VideoFrameGrabber&) = delete;
    VideoFrameGrabber& operator=(const VideoFrameGrabber&) = delete;

    // The picture at `time` seconds of the item, at most maximumSize (aspect kept, never
    // enlarged); a null image when the file cannot be read there. `cancel`, when set, ends the
    // decoding early with a null image.
    QImage grab(double time, const std::atomic<bool>* cancel = nullptr);

    // The clockwise rotation, in degrees (0, 90, 180 or 270), that makes the file's pictures
    // upright; 0 once the file was found unreadable or before the first grab.
    int rotation() const { return rotation_; }

private:
    bool open(const std::atomic<bool>* cancel);
    QImage scaled(const struct AVFrame* frame);

    const QString path_;
    const QSize maximumSize_;
    const double tolerance_;
    std::mutex mutex_;
    bool hasTriedOpening_ = false;
    std::unique_ptr<MediaFile> file_;
    std::unique_ptr<StreamDecoder> decoder_;
    SwsContext* scaler_ = nullptr;
    int rotation_ = 0;
};
