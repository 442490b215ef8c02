/*
 * Makes two kinds of video stills on background threads and publishes them on the main thread.
 * loadThumbnails() resolves the file, prepares the shared hover grabber and starts one task that
 * walks the strip; requestHoverThumbnail() then answers from a small cache or starts a task for
 * one frame. Each task carries a CancelToken, which its main-thread callback checks before
 * touching the provider, so results of a replaced request are dropped.
 */
#include "song-editor/model/ThumbnailStripProvider.h"

#include "platform/Bookmark.h"
#include "platform/media/MediaDurationLimit.h"
#include "platform/media/VideoFrameGrabber.h"

#include <QPointer>

#include <cmath>

ThumbnailStripProvider::ThumbnailStripProvider(QObject* parent) : QObject(parent) {}

ThumbnailStripProvider::~ThumbnailStripProvider() {
    cancel();
    releaseHoverResources();
}

qint64 ThumbnailStripProvider::hoverKey(double time) {
    return qint64(std::round(time * 2));
}

// A video of 5 s gives ceil(2.5) = 3 frames, at 0, 2 and 4 s; one of 0.5 s still gives the frame
// at 0.
int ThumbnailStripProvider::stripFrameCount(double duration) {
    return std::max(1, int(std::ceil(duration / intervalSeconds)));
}

void ThumbnailStripProvider::loadThumbnails(const QUrl& url,
                                            const std::optional<QByteArray>& bookmarkData,
                                            double duration) {
    if (!isAnalysableMediaDuration(duration))
        return;
    cancel();
    setIsLoading(true);
    thumbnails_.clear();
    Q_EMIT thumbnailsChanged();
    // Must come before resolvedVideoUrl_ changes, because it ends access to the URL stored there.
    releaseHoverResources();

    resolvedVideoUrl_ = url;
    if (bookmarkData)
        if (const auto resolved = Bookmark::resolve(*bookmarkData))
            resolvedVideoUrl_ = resolved->url;
    const QString path = resolvedVideoUrl_.toLocalFile();
    holdsHoverAccess_ = Bookmark::startAccessing(resolvedVideoUrl_);
    hoverGrabber_ = std::make_shared<VideoFrameGrabber>(path, hoverFrameSize, hoverTolerance);

    // The strip takes an access of its own, so releasing the hover resources does not end it while
    // the task is still reading.
    const bool holdsStripAccess = Bookmark::startAccessing(resolvedVideoUrl_);
    const CancelToken token;
    stripToken_ = token;
    runInBackground<bool>(
        token,
        [self = QPointer(this), token, path,
         count = stripFrameCount(duration)](const std::atomic<bool>& cancelled) {
            VideoFrameGrabber grabber(path, stripFrameSize, stripTolerance);
            for (int id = 0; id < count && !cancelled.load(std::memory_order_relaxed); ++id) {
                const double time = id * intervalSeconds;
                QImage image = grabber.grab(time, &cancelled);
                if (image.isNull())
                    continue; // a frame that cannot be made leaves a gap
                runOnMainThread([self, token, thumbnail = Thumbnail{id, time, std::move(image)}] {
                    // A frame may already be queued when the strip is cancelled; without the token
                    // check it would be appended to the list of the next strip.
                    if (!self || token.isCancelled())
                        return;
                    self->thumbnails_.append(thumbnail);
                    Q_EMIT self->thumbnailsChanged();
                });
            }
            return true;
        },
        [self = QPointer(this), url = resolvedVideoUrl_, holdsStripAccess](bool, bool isCancelled) {
            // A cancelled run leaves the token and the loading flag alone, since they may by now
            // belong to a newer strip.
            if (!isCancelled && self) {
                self->stripToken_.reset();
                self->setIsLoading(false);
            }
            // Outside the check above, so the access ends even when the run was cancelled or the
            // provider is gone; that is why the URL is captured by value.
            if (holdsStripAccess)
                Bookmark::stopAccessing(url);
        });
}

void ThumbnailStripProvider::requestHoverThumbnail(double time) {
    // Rounds to a half second: 3.3 s gives 6.6, so key 7, and the frame is made and shown for 3.5
    // s.
    const qint64 key = hoverKey(time);
    if (const auto cached = hoverCache_.constFind(key); cached != hoverCache_.cend()) {
        // Copied first, because remember() changes the hash and the iterator may not survive that.
        const QImage image = *cached;
        remember(key, image);
        showHover(image, key);
        return;
    }
    if (hoverToken_)
        hoverToken_->cancel();
    hoverToken_.reset();
    // There is no grabber before the first load or after a release, so an uncached time then shows
    // nothing new.
    if (!hoverGrabber_)
        return;
    const CancelToken token;
    hoverToken_ = token;
    // The task holds its own share of the grabber, which keeps it alive if the member is reset
    // during the grab.
    runInBackground<QImage>(
        token,
        [grabber = hoverGrabber_, time = double(key) * 0.5](const std::atomic<bool>& cancelled) {
            return grabber->grab(time, &cancelled);
        },
        [self = QPointer(this), key, token](QImage image, bool isCancelled) {
            if (!self || isCancelled)
                return;
            // Clears the token if it is still this request's; a newer request keeps its own.
            if (self->hoverToken_ && self->hoverToken_->isSameAs(token))
                self->hoverToken_.reset();
            // A failed grab is not cached, so the same time can be tried again, and the picture
            // shown before stays.
            if (image.isNull())
                return;
            self->remember(key, image);
            self->showHover(image, key);
        });
}

void ThumbnailStripProvider::clearHover() {
    if (hoverToken_)
        hoverToken_->cancel();
    hoverThumbnail_ = QImage();
    Q_EMIT hoverThumbnailChanged();
    hoverThumbnailTime_ = -1;
    Q_EMIT hoverThumbnailTimeChanged();
}

void ThumbnailStripProvider::releaseHoverResources() {
    if (hoverToken_)
        hoverToken_->cancel();
    hoverToken_.reset();
    hoverGrabber_.reset();
    if (holdsHoverAccess_) {
        Bookmark::stopAccessing(resolvedVideoUrl_);
        holdsHoverAccess_ = false;
    }
}

void ThumbnailStripProvider::cancel() {
    if (stripToken_)
        stripToken_->cancel();
    stripToken_.reset();
}

void ThumbnailStripProvider::setIsLoading(bool isLoading) {
    isLoading_ = isLoading;
    Q_EMIT isLoadingChanged();
}

void ThumbnailStripProvider::showHover(const QImage& image, qint64 key) {
    hoverThumbnail_ = image;
    Q_EMIT hoverThumbnailChanged();
    hoverThumbnailTime_ = double(key) * 0.5;
    Q_EMIT hoverThumbnailTimeChanged();
}

// Moves the key to the recently used end, then drops the front key once the list exceeds the
// limit: the 21st distinct key evicts the oldest. The list and the hash must hold the same keys,
// or eviction would miss images.
void ThumbnailStripProvider::remember(qint64 key, const QImage& image) {
    hoverCacheOrder_.removeAll(key);
    hoverCacheOrder_.append(key);
    hoverCache_.insert(key, image);
    if (hoverCacheOrder_.size() > hoverCacheLimit)
        hoverCache_.remove(hoverCacheOrder_.takeFirst());
}
