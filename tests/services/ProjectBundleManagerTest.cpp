/*
 * Carries a show from one simulated machine to another in a bundle file and checks what arrives:
 * videos, kernels, manifest, engine lists and project. The fixture holds two machines with
 * settings, lists and a generators folder of their own, so what turns up in the second one's
 * stores came through the bundle. exportBundle and importBundle start work and return, so a test
 * lets finish() run the event loop before it reads the phase, the error or the files. The failing
 * and cancelled runs check what is left behind: the former setlist or bundle, and no stray files.
 */
#include "services/ProjectBundleManager.h"

#include "platform/JsonReader.h"
#include "platform/Uuid.h"
#include "playback/VideoPlayerModel.h"
#include "services/BundleManifest.h"

#include "ZipTestArchive.h"
#include "support/ClipMaker.h"
#include "support/ProjectEngineLists.h"
#include "support/StampedCopy.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The id is left to Song's default. Tests rely on ids that differ from song to song, since the
// manifest maps video files by song id.
Song videoSong(const QString& path, int note) {
    Song song;
    song.note = note;
    song.url = QUrl::fromLocalFile(path);
    return song;
}

// The kernel name goes unchecked into both the field and the address, so a test can also pass a
// name that holds a path.
Song kernelSong(const QString& kernel, int note) {
    Song song;
    song.note = note;
    song.customGeneratorKernelName = kernel;
    song.url = QUrl(QStringLiteral("corvanel://generator/custom/") + kernel);
    return song;
}

} // namespace

// One machine: its settings, its setlist, its engines, its generators folder and the manager.
struct BundleTestMachine {
    // The order of these members matters: the model takes the store, and the manager takes the
    // model, the two lists and the folder's path. Members are built from top to bottom and
    // destroyed in reverse, so what the manager refers to outlives it.
    TemporaryDefaults defaults;
    QTemporaryDir generators;
    VideoPlayerModel model{defaults.store};
    AudioEngineLists audio;
    MidiEngineLists midi;
    ProjectBundleManager manager{{model, nullptr, &audio, &midi, generators.path()}};

    // Waits for the operation to end; its final phase.
    BundlePhase finish() {
        // EXPECT and not ASSERT, because a function that returns a value can't use ASSERT. The
        // phase is read as soon as the manager stops being busy: a failed phase turns to idle by
        // itself a little later.
        EXPECT_TRUE(waitUntil([&] { return !manager.isBusy(); }));
        return manager.phase();
    }
};

class ProjectBundleManagerTest : public ::testing::Test {
protected:
    ClipMaker clips;
    QTemporaryDir work;
    BundleTestMachine studio;
    BundleTestMachine venue;
    // Must stay below `work`, which it is built from. The base name matters too: an import of
    // Tour.corvanel makes a folder "Tour" and a project named "Tour".
    QString bundle = work.filePath(QStringLiteral("Tour.corvanel"));

    // Exports the studio's show with its optimised copies and imports it at the venue into
    // `target`.
    void carryToTheVenue(const QString& target) {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a setlist that was
        // never imported.
        ASSERT_TRUE(studio.manager.exportBundle(bundle, true));
        ASSERT_EQ(studio.finish(), BundlePhase::done);
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(venue.manager.importBundle(bundle, target));
        // The streamed text is evaluated only if the comparison fails, so the empty error of a
        // successful import is not dereferenced.
        ASSERT_EQ(venue.finish(), BundlePhase::done) << venue.manager.errorMessage()->toStdString();
    }

    // Two clips of one name in two folders, the first played by two songs, a built-in
    // generator, and two songs on one custom kernel with its sidecar.
    QList<Song> show() {
        // Different colours give the two files different bytes, so a mix-up of the two clips shows
        // when contents are compared.
        const QString red = clips.make(ClipMaker::Spec().colour(Qt::red).seconds(0.2));
        const QString blue = clips.make(ClipMaker::Spec().colour(Qt::blue).seconds(0.2));
        // Both files are called clip.mp4, which forces the export to rename one of them inside the
        // bundle.
        const QString first = work.filePath(QStringLiteral("a/clip.mp4"));
        const QString second = work.filePath(QStringLiteral("b/clip.mp4"));
        EXPECT_TRUE(QDir(work.path()).mkpath("a") && QDir(work.path()).mkpath("b"));
        TestFiles::write(first, TestFiles::read(red));
        TestFiles::write(second, TestFiles::read(blue));
        // Written to the studio's folder alone. The venue's starts empty, so a waves.comp found
        // there later was unpacked by the import.
        TestFiles::write(QDir(studio.generators.path()).filePath(QStringLiteral("waves.comp")),
                         "void main() {}");
        TestFiles::write(QDir(studio.generators.path()).filePath(QStringLiteral("waves.json")),
                         "{}");
        Song generator;
        generator.note = 63;
        generator.generatorType = GeneratorType::plasma;
        generator.url = QUrl(QStringLiteral("corvanel://generator/plasma"));
        return {videoSong(first, 60),
                videoSong(second, 61),
                videoSong(first, 62),
                generator,
                kernelSong(QStringLiteral("waves"), 64),
                kernelSong(QStringLiteral("waves"), 65)};
    }
};

// Compares the complete list of archive entries, so a file too many fails the test just as a
// missing one does.
TEST_F(ProjectBundleManagerTest, ExportsTheShowIntoOneZipWithItsManifest) {
    QList<Song> songs = show();
    // A kernel name that reaches outside the generators folder names no file to pack.
    TestFiles::write(work.filePath(QStringLiteral("outside.comp")), "not a shader of the show");
    // The two temporary folders are siblings, so from the generators folder this name leads up and
    // into `work`, where outside.comp really exists. Its absence from the archive thus shows that
    // the name was refused, not that the file was not found.
    songs << kernelSong(QStringLiteral("../%1/outside").arg(QFileInfo(work.path()).fileName()), 66);
    studio.model.setlist().setSongs(songs);
    studio.audio.list = {AudioMapping{}};

    ASSERT_TRUE(studio.manager.exportBundle(bundle, false));
    EXPECT_TRUE(studio.manager.isExporting());
    EXPECT_FALSE(studio.manager.exportBundle(bundle, false)); // one operation at a time
    ASSERT_EQ(studio.finish(), BundlePhase::done) << studio.manager.errorMessage()->toStdString();

    const QByteArray zip = TestFiles::read(bundle);
    QMap<QString, int> methods;
    for (const auto& entry : zipDirectory(zip))
        methods.insert(entry.name, entry.method);
    // The first clip.mp4 keeps its name; the second gets a suffix from its source path: the first
    // 4 bytes of the path's SHA-256, written as 8 hex digits, as in clip_ followed by 8 digits and
    // .mp4.
    const QString suffixed =
        QStringLiteral("videos/clip_%1.mp4")
            .arg(QString::fromLatin1(QCryptographicHash::hash(songs[1].url.toLocalFile().toUtf8(),
                                                              QCryptographicHash::Sha256)
                                         .left(4)
                                         .toHex()));
    // In the zip format method 0 means stored and 8 means deflated. Video is compressed already,
    // so it is stored; the text files are deflated. Three video songs give two video entries,
    // because songs 0 and 2 share a file, and the two kernel songs give one waves.comp.
    const QMap<QString, int> expected{
        {"videos/", 0},      {"shaders/", 0},           {"videos/clip.mp4", 0},
        {suffixed, 0},       {"shaders/waves.comp", 8}, {"shaders/waves.json", 8},
        {"project.json", 8}, {"manifest.json", 8}};
    EXPECT_EQ(methods, expected);
    // No partial file may remain beside the bundle. The folders a and b are left out by the Files
    // filter, and QDir sorts names without regard to case, which puts "outside" before "Tour".
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files),
              (QStringList{"outside.comp", "Tour.corvanel"}));
}

TEST_F(ProjectBundleManagerTest, ARoundTripGivesTheSameShowOnAnotherMachine) {
    const QList<Song> songs = show();
    studio.model.setlist().setSongs(songs);
    studio.audio.list = {AudioMapping{}};
    studio.midi.presetList = {MidiEffectPreset{}};
    const QString target = work.filePath(QStringLiteral("venue"));
    ASSERT_NO_FATAL_FAILURE(carryToTheVenue(target));

    const QDir folder(QDir(target).filePath(QStringLiteral("Tour")));
    const BundleManifest manifest =
        BundleManifest::decode(TestFiles::read(folder.filePath(QStringLiteral("manifest.json"))));
    // Counts the top-level keys of the raw JSON, so a field added to the manifest or dropped from
    // it is noticed even if decoding accepts it.
    EXPECT_EQ(JsonReader::parseObject(TestFiles::read(folder.filePath("manifest.json"))).size(), 8);
    EXPECT_EQ(manifest.songCount, 6);
    // Counts songs and not files: songs 0, 1 and 2 play video, from two files. The shader count
    // goes the other way: two songs share one kernel, which counts once, and its sidecar adds
    // nothing.
    EXPECT_EQ(manifest.videoCount, 3);
    EXPECT_EQ(manifest.shaderCount, 1);
    EXPECT_TRUE(manifest.includesOptimized);
    // Songs 0 and 2 play one source file and so map to one entry. Song 1 has the same file name
    // but another source, so it must map elsewhere.
    EXPECT_EQ(manifest.videoFileMap.value(uuidString(songs[0].id)), "videos/clip.mp4");
    EXPECT_EQ(manifest.videoFileMap.value(uuidString(songs[2].id)), "videos/clip.mp4");
    EXPECT_NE(manifest.videoFileMap.value(uuidString(songs[1].id)), "videos/clip.mp4");

    const QList<Song>& imported = venue.model.setlist().songs();
    ASSERT_EQ(imported.size(), songs.size());
    // Compares by position, so the order of the setlist has to survive the trip as well as the
    // ids.
    for (qsizetype i = 0; i < songs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(imported[i].id, songs[i].id);
        // A generator's address names no file, so it has to arrive unchanged.
        if (songs[i].isGeneratorSong()) {
            EXPECT_EQ(imported[i].url, songs[i].url);
            continue;
        }
        // Each video song plays its own file, unpacked byte for byte, from the new folder.
        EXPECT_EQ(TestFiles::read(imported[i].url.toLocalFile()),
                  TestFiles::read(songs[i].url.toLocalFile()));
        // The studio's files are still on this disk, so equal bytes alone would also pass for a
        // song that still pointed at its old path. The new folder rules that out.
        EXPECT_TRUE(imported[i].url.toLocalFile().startsWith(folder.path()));
        EXPECT_TRUE(imported[i].bookmarkData.has_value());
    }
    // A kernel is installed in the machine's own generators folder, not just unpacked beside the
    // videos.
    EXPECT_EQ(TestFiles::read(QDir(venue.generators.path()).filePath("waves.comp")),
              "void main() {}");
    EXPECT_EQ(venue.audio.list.size(), 1);
    EXPECT_EQ(venue.midi.presetList, studio.midi.presetList);
    EXPECT_EQ(venue.model.project().loadedProjectName(), "Tour");
    // Searches the whole log, because other entries may be newer than this one.
    const auto& log = venue.model.eventLog().logHistory();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& entry) {
        return entry.message == "Imported bundle: Tour (6 songs)";
    }));
    // The imported setlist plays: its first video arms from the unpacked file.
    venue.model.arming().armSong(imported[0].id);
    // Arming finishes later, on the event loop, so the state is polled and the song is read again
    // on each try.
    EXPECT_TRUE(
        waitUntil([&] { return venue.model.setlist().songs()[0].state == ClipState::armed; }));
    // The project written beside the videos names them by their new places.
    const ProjectFile written =
        ProjectFile::decode(TestFiles::read(folder.filePath(QStringLiteral("project.json"))));
    // Song 1 is the telling one: its file was renamed in the bundle, so its new place can't be
    // worked out from the old file name.
    EXPECT_EQ(written.songs[1].url, imported[1].url);
}

TEST_F(ProjectBundleManagerTest, AFailedImportLeavesTheSetlistAndShowsItsErrorThenIdles) {
    const QList<Song> songs = show();
    venue.model.setlist().setSongs(songs);
    {
        // The block ends the archive object's life before the import opens the file.
        ZipTestArchive zip(bundle);
        zip.file("project.json", "{}");
    }
    ASSERT_TRUE(venue.manager.importBundle(bundle, work.path()));
    ASSERT_EQ(venue.finish(), BundlePhase::failed);
    EXPECT_EQ(venue.manager.errorMessage(),
              "Bundle is missing manifest.json \u2014 not a valid .corvanel bundle.");
    EXPECT_EQ(venue.model.setlist().songs().size(), songs.size());
    EXPECT_EQ(venue.model.setlist().songs()[0].url, songs[0].url);
    // The failed phase ends by itself and takes the error message with it, so the message has to
    // be checked before this wait.
    EXPECT_TRUE(waitUntil([&] { return venue.manager.phase() == BundlePhase::idle; }));
    EXPECT_FALSE(venue.manager.isImporting());
    EXPECT_FALSE(venue.manager.errorMessage());
    // The reason stays in the event log after the card has gone.
    ASSERT_FALSE(venue.model.eventLog().logHistory().isEmpty());
    // The log keeps its newest entry first.
    const LogEntry& newest = venue.model.eventLog().logHistory().first();
    EXPECT_EQ(newest.message, "Bundle import failed: Bundle is missing manifest.json \u2014 not a "
                              "valid .corvanel bundle.");
    EXPECT_TRUE(newest.isError);
}

TEST_F(ProjectBundleManagerTest, ABundleWithMoreSongsThanAProjectMayHaveIsRefusedWhole) {
    const QList<Song> songs = show();
    venue.model.setlist().setSongs(songs);
    Song song;
    song.url = QUrl(QStringLiteral("videos/clip.mp4"));
    ProjectFile project;
    // One song over the limit: 32 songs for each of 128 notes make 4096, so this list holds 4097.
    // They are copies of one song, whose relative address is matched by a file in the archive,
    // which leaves the count as the thing to refuse.
    project.songs = QList<Song>(ProjectFile::mostSongs + 1, song);
    BundleManifest manifest;
    manifest.createdAt = QDateTime::currentDateTimeUtc();
    {
        ZipTestArchive zip(bundle);
        zip.file("manifest.json", manifest.encode());
        zip.file("project.json", project.encode());
        zip.file("videos/clip.mp4", "clip");
    }
    const QString target = work.filePath(QStringLiteral("venue"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(venue.manager.importBundle(bundle, target));
    ASSERT_EQ(venue.finish(), BundlePhase::failed);
    const QString reason = QStringLiteral("project.json: The project has 4097 songs; a project may "
                                          "have at most 4096 (32 for each of the 128 notes).");
    EXPECT_EQ(venue.manager.errorMessage(), reason);
    EXPECT_EQ(venue.model.eventLog().logHistory().first().message,
              "Bundle import failed: " + reason);
    ASSERT_EQ(venue.model.setlist().songs().size(), songs.size());
    EXPECT_EQ(venue.model.setlist().songs()[0].id, songs[0].id);
    // The Hidden filter also catches a temporary folder whose name starts with a dot. The target
    // was empty before, so an empty list shows that nothing stayed half unpacked.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

// The imported project takes the setlist's place once the bundle is read: an edit made meanwhile
// would be lost without a question. So the setlist takes none from the import's start (here held:
// the import ends on the main thread, which does not turn before the edit) until its end,
// however it ends.
TEST_F(ProjectBundleManagerTest, TheSetlistTakesNoEditsFromTheStartOfAnImportToItsEnd) {
    studio.model.setlist().setSongs(show());
    ASSERT_TRUE(studio.manager.exportBundle(bundle, false));
    ASSERT_EQ(studio.finish(), BundlePhase::done);
    const QString damaged = work.filePath(QStringLiteral("Damaged.corvanel"));
    TestFiles::write(damaged, "not a zip");
    struct Case {
        const char* name;
        QString bundle;
        // How the import is brought to its end: by waiting for it, or by cancelling while it runs.
        std::function<void(BundleTestMachine&)> end;
        // A finished import brings the 6 songs of show(); a failed or cancelled one leaves the
        // single song set before it.
        qsizetype songsAfter;
    };
    const auto finish = [](BundleTestMachine& machine) { machine.finish(); };
    const Case cases[] = {
        {"imported", bundle, finish, 6},
        {"failed", damaged, finish, 1},
        {"cancelled", bundle, [](BundleTestMachine& machine) { machine.manager.cancel(); }, 1},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure that no operation of the previous run is still busy; the first time round it
        // has nothing to wait for.
        venue.finish();
        // Brings the setlist back to one song, since the run before ended with an added generator:
        // 7 songs after the import that succeeded, 2 after the failure.
        venue.model.setlist().setSongs({kernelSong(QStringLiteral("waves"), 0)});
        // A new folder for each run (venue1, venue2, venue3), so files unpacked by an earlier run
        // can't influence a later one.
        const QString target = work.filePath(QStringLiteral("venue%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(venue.manager.importBundle(c.bundle, target));
        EXPECT_FALSE(venue.model.editor().takesEdits());
        // An addition and a removal are both tried, since each could get past the hold on its own.
        // The count of 1 below shows that neither took effect.
        EXPECT_FALSE(venue.model.editor().addGeneratorSong(GeneratorType::plasma, 1, true));
        EXPECT_TRUE(
            venue.model.editor().removeSongs({venue.model.setlist().songs()[0].id}).isEmpty());
        ASSERT_EQ(venue.model.setlist().songs().size(), 1);
        ASSERT_FALSE(venue.model.eventLog().logHistory().isEmpty());
        EXPECT_EQ(venue.model.eventLog().logHistory().first().message,
                  "Edit refused: a project or bundle is being read to replace the setlist");

        c.end(venue);
        // For the cancelled case this comes straight after cancel(), with no wait between: the
        // hold must be gone by the time cancel() returns.
        EXPECT_TRUE(venue.model.editor().takesEdits());
        ASSERT_EQ(venue.model.setlist().songs().size(), c.songsAfter);
        EXPECT_TRUE(venue.model.editor().addGeneratorSong(GeneratorType::plasma, 1, true));
        EXPECT_EQ(venue.model.setlist().songs().size(), c.songsAfter + 1);
    }
}

TEST_F(ProjectBundleManagerTest, AFailedExportLeavesTheBundleThatWasThere) {
    Song missing = videoSong(work.filePath(QStringLiteral("gone.mp4")), 60);
    studio.model.setlist().setSongs({missing});
    // Stands for an earlier export at the same path. It must keep its bytes, so a failing export
    // may not open the target for writing before it has succeeded.
    TestFiles::write(bundle, "the bundle of last week");

    ASSERT_TRUE(studio.manager.exportBundle(bundle, false));
    ASSERT_EQ(studio.finish(), BundlePhase::failed);
    EXPECT_TRUE(studio.manager.errorMessage()->contains("gone.mp4"));
    ASSERT_FALSE(studio.model.eventLog().logHistory().isEmpty());
    EXPECT_EQ(studio.model.eventLog().logHistory().first().message,
              "Bundle export failed: " + *studio.manager.errorMessage());
    EXPECT_TRUE(studio.model.eventLog().logHistory().first().isError);
    EXPECT_EQ(TestFiles::read(bundle), "the bundle of last week");
    // The one file left is the old bundle, so the failed export also removed whatever it had begun
    // to write.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"Tour.corvanel"});
}

TEST_F(ProjectBundleManagerTest, CancelReturnsToIdleAtOnceAndWritesNoBundle) {
    const QString big = work.filePath(QStringLiteral("big.mp4"));
    // 64 MiB of filler gives the export a good amount to copy, so that cancel() meets it at work.
    TestFiles::write(big, QByteArray(64 * 1024 * 1024, 'x'));
    QList<Song> songs;
    for (int note = 0; note < 8; ++note)
        songs << videoSong(big, note); // stored once: eight songs, one file
    songs << videoSong(clips.make(ClipMaker::Spec()), 9);
    studio.model.setlist().setSongs(songs);

    ASSERT_TRUE(studio.manager.exportBundle(bundle, false));
    studio.manager.cancel();
    EXPECT_EQ(studio.manager.phase(), BundlePhase::idle);
    EXPECT_FALSE(studio.manager.isExporting());
    // The phase is idle at once, though the work behind it may still be winding down. After the
    // wait it is checked again: a late result of the cancelled export must not turn it into done
    // or failed.
    studio.finish();
    EXPECT_EQ(studio.manager.phase(), BundlePhase::idle);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"big.mp4"});
}

TEST_F(ProjectBundleManagerTest, OptimisedCopiesTravelWithTheBundleToTheSongsTheyWereMadeFor) {
    // "take2"'s copy also begins with "take": it must not go to the song of "take".
    const QString take = work.filePath(QStringLiteral("take.mp4"));
    const QString take2 = work.filePath(QStringLiteral("take2.mp4"));
    // Different lengths make the two clips differ in content as well as in name.
    TestFiles::write(take, TestFiles::read(clips.make(ClipMaker::Spec().seconds(0.2))));
    TestFiles::write(take2, TestFiles::read(clips.make(ClipMaker::Spec().seconds(0.3))));
    // Both machines share this disk. With a folder each, the venue can't come upon the studio's
    // copy without the bundle.
    studio.model.optimizedCopies().setOutputDirectory(work.filePath(QStringLiteral("studio")));
    venue.model.optimizedCopies().setOutputDirectory(work.filePath(QStringLiteral("venue-copies")));
    // Only take2 has a copy; the song of take is there to attract it wrongly.
    ASSERT_TRUE(makeStampedCopy(take2, studio.model.optimizedCopies().optimizedPath(take2)));
    studio.model.setlist().setSongs({videoSong(take, 60), videoSong(take2, 61)});
    const QString target = work.filePath(QStringLiteral("venue"));
    ASSERT_NO_FATAL_FAILURE(carryToTheVenue(target));

    const QList<Song>& imported = venue.model.setlist().songs();
    const OptimizedCopies& copies = venue.model.optimizedCopies();
    EXPECT_FALSE(QFile::exists(copies.optimizedPath(imported[0].url.toLocalFile())));
    // Asked for by the path of the unpacked video, not the studio's, so the copy must have been
    // filed anew for the place where the video lies now.
    EXPECT_TRUE(copies.existingOptimizedPath(imported[1].url.toLocalFile()));
    // Exactly one file: the copy was not delivered a second time under another name.
    EXPECT_EQ(QDir(work.filePath(QStringLiteral("venue-copies"))).entryList(QDir::Files).size(), 1);
}
