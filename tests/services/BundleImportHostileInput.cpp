/*
 * Feeds deliberately broken or malicious bundles to the importer and checks that each is either
 * refused without a trace or imported with the harmful part neutralised. A test writes an archive
 * to the fixture's bundle path, closes it, and then calls expectRefused() for a refusal or
 * import() for a result to inspect. Both work on the same folders, so tests that import several
 * bundles remove the previous one first. The folders outside and generators serve as tripwires: a
 * refused import must leave the first empty and the second uncreated.
 */
#include "services/BundleError.h"
#include "services/BundleImporter.h"
#include "services/BundleManifest.h"

#include "ZipTestArchive.h"
#include "platform/JsonReader.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Everything below a folder, as relative paths, hidden entries included.
QStringList everythingIn(const QString& folder) {
    QStringList paths;
    // System adds FIFOs, sockets and device files on Unix, so leftovers of those kinds are noticed
    // too. Symbolic links are listed but not followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the paths are sorted to be comparable with a fixed list.
    paths.sort();
    return paths;
}

QByteArray manifestWithVideos(const QMap<QString, QString>& videoFileMap) {
    BundleManifest manifest;
    manifest.appVersion = QStringLiteral("v1 (1)");
    manifest.createdAt = QDateTime::currentDateTimeUtc();
    manifest.videoFileMap = videoFileMap;
    return manifest.encode();
}

// The id is the key that tests use in the manifest's video map to give this song a video path
// other than its own url.
const QByteArray oneSongProject = R"({"version": 4, "songs": [
    {"id": "6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9", "note": 60, "name": "", "isLooping": false,
     "url": "videos/clip.mp4"}]})";

} // namespace

// Each archive is built in a work folder; it is unpacked into `destination`, whose only content
// beforehand is a file of the user's. A sibling folder `outside` stands for the rest of the disk.
class BundleImportHostileInput : public ::testing::Test {
protected:
    // The folder must stay the first member: the paths below are built from it when the fixture is
    // constructed, and it removes everything when it goes.
    QTemporaryDir work;
    QString destination = work.filePath(QStringLiteral("destination"));
    QString outside = work.filePath(QStringLiteral("outside"));
    QString generators = work.filePath(QStringLiteral("generators"));
    QString copies = work.filePath(QStringLiteral("copies"));
    QString bundle = work.filePath(QStringLiteral("Show.corvanel"));
    // No test sets this, so a refusal cannot come from a cancelled import.
    std::atomic<bool> cancelled = false;

    void SetUp() override {
        // The generators and copies folders are left out on purpose; expectRefused() relies on
        // generators not existing beforehand.
        ASSERT_TRUE(QDir().mkpath(destination) && QDir().mkpath(outside));
        TestFiles::write(QDir(destination).filePath(QStringLiteral("mine.txt")), "mine");
    }

    // A refused bundle leaves this as a BundleError, so tests that call it directly fail on the
    // exception if the import is turned down.
    BundleImporter::Result import() {
        return BundleImporter::run(bundle, destination, {generators, copies}, cancelled,
                                   [](const BundleProgress&) {});
    }

    // The import fails with an error naming `expected`, and nothing is left of it anywhere.
    void expectRefused(const QString& expected) {
        try {
            import();
            ADD_FAILURE() << "the bundle was accepted";
        } catch (const BundleError& error) {
            EXPECT_TRUE(error.message().contains(expected)) << error.message().toStdString();
        }
        // The list must match exactly, so a half-unpacked folder or a hidden temporary file in the
        // destination fails the check. The outside folder must have been empty before the import
        // as well, or the check after next fails.
        EXPECT_EQ(everythingIn(destination), QStringList{QStringLiteral("mine.txt")});
        EXPECT_EQ(TestFiles::read(QDir(destination).filePath(QStringLiteral("mine.txt"))), "mine");
        EXPECT_TRUE(everythingIn(outside).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(generators));
    }
};

TEST_F(BundleImportHostileInput, RefusesEntriesThatCouldWriteOutsideTheFolder) {
    struct Case {
        const char* name;
        // The outside path comes in as an argument because the builders capture nothing. An empty
        // builder means that plain text is written in place of an archive.
        std::function<void(ZipTestArchive&, const QString& outside)> build;
        QString expected;
    };
    // Seen from a folder directly inside the destination, "../../outside" is the sibling folder
    // that expectRefused() checks, so an escape would really show up there.
    const QList<Case> cases{
        {"parent folder",
         [](ZipTestArchive& zip, const QString&) { zip.file("../../outside/x.txt", "x"); },
         QStringLiteral("unsafe name")},
        {"absolute path",
         [](ZipTestArchive& zip, const QString& outside) { zip.file(outside + "/x.txt", "x"); },
         QStringLiteral("unsafe name")},
        {"symlink, then a file through it",
         [](ZipTestArchive& zip, const QString& outside) {
             // The order matters: if the link were created first and then followed, x.txt would
             // land in the outside folder although its own name looks harmless.
             zip.symlink("videos", outside);
             zip.file("videos/x.txt", "x");
         },
         QStringLiteral("a link")},
        {"the same file twice",
         [](ZipTestArchive& zip, const QString&) {
             // Both entries have a valid name, so what is refused is the second one replacing a
             // file that is already unpacked.
             zip.file("manifest.json", "{}");
             zip.file("manifest.json", "{\"evil\": 1}");
         },
         QStringLiteral("Could not unpack \"manifest.json\"")},
        {"not a zip archive", nullptr, QStringLiteral("Archive operation failed")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QFile::remove(bundle);
        if (test.build) {
            // The archive object ends with this block, before expectRefused() reads the bundle.
            ZipTestArchive zip(bundle);
            test.build(zip, outside);
        } else {
            TestFiles::write(bundle, "PK but not a zip archive");
        }
        expectRefused(test.expected);
    }
}

TEST_F(BundleImportHostileInput, RefusesADevice) {
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
        zip.file("null", {});
    }
    // The entry is written as an ordinary file and turned into a character device by changing its
    // stored mode, which needs the finished archive and so comes after the block.
    setUnixMode(bundle, QStringLiteral("null"), S_IFCHR | 0666);
    expectRefused(QStringLiteral("special file"));
}

// Zip has no hard links: libarchive stores such an entry as an empty file of its own name.
TEST_F(BundleImportHostileInput, AHardLinkArrivesAsAnEmptyFileInside) {
    // The text is 7 bytes long, so a clip that was really linked to this file would have size 7
    // instead of 0.
    TestFiles::write(QDir(outside).filePath(QStringLiteral("x.txt")), "outside");
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
        zip.file("project.json", oneSongProject);
        zip.hardlink("videos/clip.mp4", QDir(outside).filePath(QStringLiteral("x.txt")));
    }
    const auto result = import();
    const QFileInfo clip(QDir(result.folder).filePath(QStringLiteral("videos/clip.mp4")));
    // isFile() follows symbolic links, so a link has to be ruled out separately.
    EXPECT_TRUE(clip.isFile() && !clip.isSymLink());
    EXPECT_EQ(clip.size(), 0);
    EXPECT_EQ(TestFiles::read(QDir(outside).filePath(QStringLiteral("x.txt"))), "outside");
}

TEST_F(BundleImportHostileInput, RefusesAZipBombBeforeWritingAnything) {
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
        zip.zeros("videos/huge.mp4", 1024LL * 1024 * 1024);
    }
    // This makes sure that the archive really is a bomb: less than 4 MiB on disk for 1 GiB of
    // zeros, so that the refusal must come from the unpacked size.
    ASSERT_LT(QFileInfo(bundle).size(), 4 * 1024 * 1024);
    // 1024 * 1024 * 1024 bytes are 1.07 decimal gigabytes, shown rounded as 1.1 GB.
    expectRefused(QStringLiteral("would unpack to 1.1 GB"));
}

TEST_F(BundleImportHostileInput, RefusesAHundredThousandEntries) {
    {
        ZipTestArchive zip(bundle);
        zip.storeFromHere();
        // The names all differ and there is no manifest, so the expected message also shows that
        // the entry limit strikes before a missing manifest is reported. The count is ten times
        // that limit.
        for (int i = 0; i < 100'000; ++i)
            zip.file(QStringLiteral("videos/%1").arg(i), {});
    }
    expectRefused(QStringLiteral("more than 10000 entries"));
}

TEST_F(BundleImportHostileInput, AVideoPathOutsideTheBundleLeavesTheSongWithoutItsVideo) {
    // The last path starts inside videos but resolves to one level above the bundle's folder, so
    // looking at the beginning of a path is not enough. Such paths cost the song its video, not
    // the user the whole import.
    for (const QString& path :
         {QStringLiteral("../../outside/x.mp4"), QStringLiteral("file:///etc/passwd"),
          QStringLiteral("/etc/passwd"), QStringLiteral("videos/../../x.mp4")}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(bundle);
        {
            ZipTestArchive zip(bundle);
            zip.file("manifest.json",
                     manifestWithVideos({{"6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9", path}}));
            zip.file("project.json", oneSongProject);
        }
        const auto result = import();
        ASSERT_EQ(result.project.songs.size(), 1);
        EXPECT_EQ(result.project.songs[0].url, Song::unknownUrl());
        // With the folder gone, the next round again unpacks into a destination that holds just
        // mine.txt.
        QDir(result.folder).removeRecursively();
    }
}

TEST_F(BundleImportHostileInput, ABundleNamedLikeAFolderThatHoldsFilesGoesBesideIt) {
    const QString existing = QDir(destination).filePath(QStringLiteral("Show"));
    ASSERT_TRUE(QDir().mkpath(existing));
    // The file makes the folder one that is in use, and its name is also in the bundle, so
    // unpacking into it would overwrite the user's text.
    TestFiles::write(QDir(existing).filePath(QStringLiteral("project.json")), "the user's own");
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
        zip.file("project.json", oneSongProject);
        zip.file("videos/clip.mp4", "clip");
    }
    const auto result = import();
    EXPECT_EQ(result.folder, QDir(destination).filePath(QStringLiteral("Show 2")));
    EXPECT_EQ(TestFiles::read(QDir(existing).filePath(QStringLiteral("project.json"))),
              "the user's own");
    EXPECT_EQ(TestFiles::read(QDir(result.folder).filePath(QStringLiteral("videos/clip.mp4"))),
              "clip");
    // The relative url of the project has become an absolute one, and it points into the folder
    // actually used, "Show 2", not the one named after the bundle.
    EXPECT_EQ(result.project.songs[0].url,
              QUrl::fromLocalFile(QDir(result.folder).filePath(QStringLiteral("videos/clip.mp4"))));
}

TEST_F(BundleImportHostileInput, ABundleWithoutManifestOrProjectLeavesNothing) {
    {
        ZipTestArchive zip(bundle);
        zip.file("project.json", oneSongProject);
    }
    expectRefused(QStringLiteral("Bundle is missing manifest.json \u2014 not a valid .corvanel "
                                 "bundle."));
    // The second half tests the opposite gap, a manifest without a project, and needs a new
    // archive at the same path.
    QFile::remove(bundle);
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
    }
    expectRefused(QStringLiteral("Bundle is missing project.json."));
}

TEST_F(BundleImportHostileInput, ATextLongerThanAnyNameRefusesTheBundleAndLeavesNothing) {
    // This is 52428800 bytes, the number that the expected message names.
    const QByteArray fiftyMegabytes(50 * 1024 * 1024, 'n');
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifestWithVideos({}));
        // The replacement works on a copy, as the shared project is constant. It puts the long
        // text between the quotes of the empty name, so the JSON stays well formed and its length
        // is the reason for the refusal.
        zip.file("project.json",
                 QByteArray(oneSongProject)
                     .replace(R"("name": "")", R"("name": ")" + fiftyMegabytes + '"'));
    }
    expectRefused(QStringLiteral("The text at \"songs[0].name\" has 52428800 characters"));
    QFile::remove(bundle);
    {
        ZipTestArchive zip(bundle);
        // Here the text is just one character over the limit and sits in the manifest, so both the
        // exact edge and the second document are covered.
        zip.file("manifest.json",
                 manifestWithVideos({{"6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9",
                                      QString(JsonReader::longestText + 1, QLatin1Char('v'))}}));
        zip.file("project.json", oneSongProject);
    }
    expectRefused(
        QStringLiteral("The text at \"videoFileMap.6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
}
