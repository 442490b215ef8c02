/*
 * Checks how a mixed drop of URLs is split into videos and skipped items, and that the file
 * panel's filter names the same kinds of file.
 */
#include "setlist-ui/VideoFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(VideoFilesTest, OnlyLocalRegularVideoFilesAreTakenSortedByNameInCodeOrder) {
    QTemporaryDir dir;
    // Creates an empty file, so the videos below are accepted without any content to look at.
    const auto file = [&](const QString& name) {
        QFile created(dir.filePath(name));
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(created.fileName());
    };
    const QUrl b = file(QStringLiteral("b.mkv"));
    const QUrl upper = file(QStringLiteral("Z.mov"));
    const QUrl a = file(QStringLiteral("a.mp4"));
    const QUrl pdf = file(QStringLiteral("paper.pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mp4")));
    const QUrl folder = QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder.mp4")));
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.mp4")));
    const QUrl web(QStringLiteral("http://127.0.0.1/clip.mp4"));

    // Code order puts capitals before small letters, so Z.mov comes before a.mp4 and b.mkv. The
    // skipped URLs keep the order in which they were dropped.
    const VideoFiles::Sorted sorted =
        VideoFiles::sortDropped({b, pdf, web, a, folder, upper, missing});
    EXPECT_EQ(sorted.videos, (QList<QUrl>{upper, a, b}));
    EXPECT_EQ(sorted.skipped, (QList<QUrl>{pdf, web, folder, missing}));

    const QString filter = VideoFiles::nameFilters().join(' ');
    for (const char* pattern : {"*.mp4", "*.mov", "*.avi", "*.mkv"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
    EXPECT_FALSE(filter.contains(QLatin1String("*.pdf")));
}
