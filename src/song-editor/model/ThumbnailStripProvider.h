#pragma once

#include "platform/BackgroundWork.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class VideoFrameGrabber;

// The still pictures of the song being edited: a strip of small frames, one every 2 s, along the
// top of the timeline, and a larger frame for the time under the pointer. Frames are made with
// FFmpeg on pool threads and handed back to the main thread; the strip's frames arrive one by
// one, in time order. Hover frames lie on half seconds and the 20 used last are kept. Main
// thread.
class ThumbnailStripProvider : public QObject {
    Q_OBJECT

public:
    // One frame of the strip.
    struct Thumbnail {
        int id = 0;      // its place in the strip: 0, 1, 2, …
        double time = 0; // id × 2 s
        QImage image;    // at most 200 × 80, upright
    };

    static constexpr double intervalSeconds = 2;
    static constexpr int hoverCacheLimit = 20;
    static constexpr QSize stripFrameSize{200, 80};
    static constexpr QSize hoverFrameSize{480, 270};
    static constexpr double stripTolerance = 0.5;
    static constexpr double hoverTolerance = 0.25;

    explicit ThumbnailStripProvider(QObject* parent = nullptr);
    // Cancels the strip and the hover frame still being made.
    ~ThumbnailStripProvider() override;

    const QList<Thumbnail>& thumbnails() const { return thumbnails_; }
    bool isLoading() const { return isLoading_; }
    // The frame for the hovered time; null when there is none.
    const QImage& hoverThumbnail() const { return hoverThumbnail_; }
    // The time of the hover frame; -1 when there is none.
    double hoverThumbnailTime() const { return hoverThumbnailTime_; }
    // The hover cache's keys, least recently used first.
    const QList<qint64>& hoverCacheOrder() const { return hoverCacheOrder_; }
    bool isHoverRequestRunning() const { return hoverToken_.has_value(); }

    // Starts the strip of a video of `duration` seconds (nothing at all unless the duration is
    // one that may be analysed) and prepares the hover frames. A bookmark, when it resolves,
    // names the file instead of the URL. A strip still being made is cancelled.
    void loadThumbnails(const QUrl& url, const std::optional<QByteArray>& bookmarkData,
                        double duration);
    // Shows the cached frame of the half second nearest `time`, or starts making it (replacing
    // a request still running).
    void requestHoverThumbnail(double time);
    // No hover frame; a request still running is cancelled.
    void clearHover();
    // Cancels the hover request and lets go of the hover frames' file. The cache stays.
    void releaseHoverResources();
    // Stops making the strip (the editor closes); frames made so far stay.
    void cancel();

    // The key of a hover time: 2 × time, rounded half away from zero (key k is k × 0.5 s).
    static qint64 hoverKey(double time);
    // How many frames the strip of a video of `duration` seconds has: ⌈duration / 2⌉, at least 1.
    static int stripFrameCount(double duration);

Q_SIGNALS:
    void thumbnailsChanged();
    void isLoadingChanged();
    void hoverThumbnailChanged();
    void hoverThumbnailTimeChanged();

private:
    void setIsLoading(bool isLoading);
    void showHover(const QImage& image, qint64 key);
    void remember(qint64 key, const QImage& image);

    QList<Thumbnail> thumbnails_;
    bool isLoading_ = false;
    QImage hoverThumbnail_;
    double hoverThumbnailTime_ = -1;
    QUrl resolvedVideoUrl_;
    bool holdsHoverAccess_ = false;
    std::shared_ptr<VideoFrameGrabber> hoverGrabber_;
    QHash<qint64, QImage> hoverCache_;
    QList<qint64> hoverCacheOrder_;
    std::optional<CancelToken> hoverToken_;
    std::optional<CancelToken> stripToken_;
};
