/*
 * Checks bookmarks, which are data made from a local URL that later lead back to it and tell
 * whether the path still names the same file. create and resolve give an empty result when they
 * fail, and the tests take that as the answer. The access count is a separate matter, kept per
 * path by startAccessing and stopAccessing without a bookmark.
 */
#include "platform/Bookmark.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BookmarkTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writes the file into the test's own folder and returns its URL. The QFile closes on return,
    // so the bytes are written out before the caller uses them.
    QUrl writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(dir.filePath(name));
    }
};

// Adds nothing to the fixture; its own suite name lets these tests be filtered separately.
class BookmarkHostileInput : public BookmarkTest {};

TEST_F(BookmarkTest, ResolvesToTheSamePathAndIsFreshWhileTheFileIsUnchanged) {
    const QUrl url = writeFile("clip one.mp4", "frames");
    const auto data = Bookmark::create(url);
    ASSERT_TRUE(data);
    const auto resolution = Bookmark::resolve(*data);
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->url, url);
    EXPECT_FALSE(resolution->isStale);
}

TEST_F(BookmarkTest, IsStaleWhenThePathNamesAnotherFileAndGoneWhenNothingIsThere) {
    const QUrl url = writeFile("clip.mp4", "frames");
    const auto data = *Bookmark::create(url);

    // Replaced by a new file under the same name.
    QFile::remove(url.toLocalFile());
    // The new file is written under another name and then moved to the old path. The path is the
    // same but the file is not, so resolve still gives the URL and marks it stale.
    writeFile("other.mp4", "more frames");
    QFile::rename(dir.filePath("other.mp4"), url.toLocalFile());
    const auto replaced = Bookmark::resolve(data);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->isStale);
    EXPECT_EQ(replaced->url, url);

    // With nothing at the path there is no result at all, which callers must tell apart from a
    // stale one.
    QFile::remove(url.toLocalFile());
    EXPECT_FALSE(Bookmark::resolve(data));
}

TEST_F(BookmarkTest, IsMadeOnlyForPlacesThatExistOnThisMachine) {
    EXPECT_FALSE(Bookmark::create(QUrl::fromLocalFile(dir.filePath("missing.mp4"))));
    EXPECT_FALSE(Bookmark::create(QUrl(QStringLiteral("https://example.com/clip.mp4"))));
    // A folder can be bookmarked as well as a file.
    EXPECT_TRUE(Bookmark::create(QUrl::fromLocalFile(dir.path())));
}

TEST_F(BookmarkTest, AccessIsCountedPerPathAndRefusedForUnreadableFiles) {
    const QUrl url = writeFile("clip.mp4", "frames");
    EXPECT_TRUE(Bookmark::startAccessing(url));
    EXPECT_TRUE(Bookmark::startAccessing(url));
    EXPECT_EQ(Bookmark::accessCount(url), 2);
    Bookmark::stopAccessing(url);
    EXPECT_EQ(Bookmark::accessCount(url), 1);
    Bookmark::stopAccessing(url);
    Bookmark::stopAccessing(url); // one stop too many changes nothing
    EXPECT_EQ(Bookmark::accessCount(url), 0);

    const QUrl locked = writeFile("locked.mp4", "frames");
    // Write permission alone leaves the file unreadable to its owner too.
    QFile::setPermissions(locked.toLocalFile(), QFileDevice::WriteOwner);
    UnprivilegedFileAccess::openFolderToOthers(dir.path());
    // Root passes permission checks, so the test goes on without that privilege. The folder was
    // opened up first, so that the refusal comes from the file's own mode and not from the way to
    // it.
    UnprivilegedFileAccess asUser;
    EXPECT_FALSE(Bookmark::startAccessing(locked));
    // A refused start must not be counted, or it would need a stop that no caller makes.
    EXPECT_EQ(Bookmark::accessCount(locked), 0);
}

TEST_F(BookmarkHostileInput, DataThatIsNoBookmarkDoesNotResolve) {
    const QUrl url = writeFile("clip.mp4", "frames");
    const QByteArray good = *Bookmark::create(url);
    // In order: no data, bytes that are no JSON, a bookmark cut in half, the number 2 where the
    // next rows have 1, a relative path, a path that is no text, and an array in place of an
    // object. The explicit length 3 is needed because the bytes begin with a zero, where a plain C
    // string would end.
    const std::vector<QByteArray> damaged{
        QByteArray(),
        QByteArray("\x00\x01\x02", 3),
        good.left(good.size() / 2),
        QByteArray(R"({"corvanelBookmark":2,"path":"/"})"),
        QByteArray(R"({"corvanelBookmark":1,"path":"relative/clip.mp4"})"),
        QByteArray(R"({"corvanelBookmark":1,"path":7})"),
        QByteArray(R"([1,2])"),
    };
    for (const QByteArray& data : damaged) {
        SCOPED_TRACE(data.toHex().constData());
        EXPECT_FALSE(Bookmark::resolve(data));
    }
}

} // namespace
