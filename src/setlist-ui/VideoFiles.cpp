/*
 * Decides by MIME type what counts as a video, for the file dialog's filter and for dropped URLs
 * alike. Both ways go through isVideoType, so they agree on the types; sortDropped relies on
 * isVideoFile to split its list.
 */
#include "setlist-ui/VideoFiles.h"

#include "platform/UrlPaths.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

bool isVideoType(const QMimeType& type) {
    return type.name().startsWith(QLatin1String("video/"));
}

} // namespace

namespace VideoFiles {

QStringList nameFilters() {
    QStringList patterns;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes())
        if (isVideoType(type))
            patterns += type.globPatterns();
    patterns.sort();
    patterns.removeDuplicates();
    return {QStringLiteral("Videos (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

bool isVideoFile(const QUrl& url) {
    // A folder named "clip.mp4" fails here, before its name is looked at.
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
        return false;
    // MatchExtension goes by the name alone and never reads the contents.
    return isVideoType(
        QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension));
}

Sorted sortDropped(const QList<QUrl>& urls) {
    Sorted sorted;
    for (const QUrl& url : urls)
        (isVideoFile(url) ? sorted.videos : sorted.skipped).append(url);
    // The stable sort keeps equally named files from different folders in the order given.
    std::stable_sort(sorted.videos.begin(), sorted.videos.end(), [](const QUrl& a, const QUrl& b) {
        return lastPathComponent(a) < lastPathComponent(b);
    });
    return sorted;
}

} // namespace VideoFiles
