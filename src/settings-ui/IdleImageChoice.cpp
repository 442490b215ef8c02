/*
 * Reads and decodes an image file within the stage's size limit, then shows it and stores its
 * bookmark.
 */
#include "settings-ui/IdleImageChoice.h"

#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "playback/StageState.h"

#include <QImage>

bool IdleImageChoice::select(const QUrl& file) {
    const WholeFile read = WholeFile::read(file.toLocalFile(), StageState::largestIdleImageFile);
    // A failed read also gives a null image, so the one test below covers unreadable and
    // undecodable files.
    const QImage image = read.isRead() ? QImage::fromData(read.bytes()) : QImage();
    if (image.isNull())
        return false;
    stage_.setFallbackImage(image);
    // A bookmark that cannot be made keeps the earlier one.
    if (const auto bookmark = Bookmark::create(file))
        defaults_.setData(StageState::fallbackBookmarkKey, *bookmark);
    return true;
}

void IdleImageChoice::clear() {
    stage_.setFallbackImage(QImage());
    // Without this the image would come back at the next start.
    defaults_.remove(StageState::fallbackBookmarkKey);
}
