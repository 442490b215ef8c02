#include "PlaybackFixture.h"
#include "platform/Bookmark.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestFiles.h"

using ProjectLoadThreadSafety = PlaybackFixture;

// A project is made ready on a pool thread, which reads the settings store and renews stale
// bookmarks in it, while the main thread goes on storing bookmarks of its own.
TEST_F(ProjectLoadThreadSafety, StaleBookmarksAreRenewedOffTheMainThreadWhileItStoresItsOwn) {
    auto scripted = std::make_unique<ScriptedFileDialogs>();
    ScriptedFileDialogs& dialogs = *scripted;
    model().setFileDialogs(std::move(scripted));
    for (int i = 0; i < 50; ++i) {
        const QString path = dir.filePath(QStringLiteral("clip %1.mp4").arg(i));
        TestFiles::write(path, "video");
        model().editor().addVideoSongs(QUrl::fromLocalFile(path), i, false);
    }
    const QUrl project = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show.json")));
    dialogs.answers.push_back(project);
    model().saveProject(nullptr, nullptr);
    // The files changed since they were bookmarked.
    for (const Song& song : model().setlist().songs())
        TestFiles::write(song.url.toLocalFile(), "a longer video");

    dialogs.answers.push_back(project);
    model().loadProject(nullptr, nullptr);
    const QString other = dir.filePath(QStringLiteral("other.mp4"));
    TestFiles::write(other, "video");
    while (model().project().isLoading()) {
        model().access().bookmarkVideo(QUuid::createUuid(), QUrl::fromLocalFile(other));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 0);
    ASSERT_EQ(model().setlist().songs().size(), 50);
    for (const Song& song : model().setlist().songs()) {
        ASSERT_TRUE(song.bookmarkData);
        const auto resolution = Bookmark::resolve(*song.bookmarkData);
        ASSERT_TRUE(resolution);
        EXPECT_FALSE(resolution->isStale);
    }
}
