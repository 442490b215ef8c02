/*
 * Holds the stage's idle image and two flags, and works out on request whether the image shows.
 * Its setters notify on each call, even when the value stays the same. At construction the image
 * comes from the stored bookmark by way of its resolved path and the file's bytes; a failure at
 * any step leaves it null.
 */
#include "playback/StageState.h"

#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "playback/PlaybackSettings.h"

#include <QImage>

const QString StageState::fallbackBookmarkKey = QStringLiteral("fallbackImageBookmark");

StageState::StageState(UserDefaults& defaults, const PlaybackSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    loadFallbackImage(defaults);
}

void StageState::setFallbackImage(const QImage& image) {
    fallbackImage_ = image;
    Q_EMIT fallbackImageChanged();
}

void StageState::setHasPlayedAtLeastOnce(bool hasPlayed) {
    hasPlayedAtLeastOnce_ = hasPlayed;
    Q_EMIT hasPlayedAtLeastOnceChanged();
}

void StageState::setIsLatencyMeasuring(bool isMeasuring) {
    isLatencyMeasuring_ = isMeasuring;
    Q_EMIT isLatencyMeasuringChanged();
}

bool StageState::showsFallbackImage() const {
    // With the setting on, an image stays hidden until hasPlayedAtLeastOnce_ is set; with it off,
    // having an image is enough.
    return !fallbackImage_.isNull() &&
           (!settings_.showFallbackAfterFirstPlay() || hasPlayedAtLeastOnce_);
}

void StageState::loadFallbackImage(UserDefaults& defaults) {
    const auto data = defaults.dataValue(fallbackBookmarkKey);
    if (!data)
        return;
    // A stale bookmark is used as it is: the image is read from wherever the path leads now.
    const auto resolution = Bookmark::resolve(*data);
    if (!resolution)
        return;
    // Access has to span the read, and is given back only if it was granted. The decoded image no
    // longer needs the file.
    const bool isAccessing = Bookmark::startAccessing(resolution->url);
    const WholeFile file = WholeFile::read(resolution->url.toLocalFile(), largestIdleImageFile);
    const QImage image = file.isRead() ? QImage::fromData(file.bytes()) : QImage();
    if (isAccessing)
        Bookmark::stopAccessing(resolution->url);
    if (!image.isNull())
        fallbackImage_ = image; // construction notifies nothing
}
