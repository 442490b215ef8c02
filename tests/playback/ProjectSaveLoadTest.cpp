/*
 * Drives saving and loading of whole projects through the model, with scripted answers in place of
 * the file panels, and compares what lands on disk, in the setlist, in the engine lists and in the
 * event log. A test queues its answer first, then starts the save or load that asks for it, then
 * reads the log, whose newest line comes first. Files are read on the shared thread pool, so the
 * tests about what happens during a read block that pool, act on the main thread, release the pool
 * and then wait for the load. Other tests write damaged, oversized or unusual files and check that
 * the earlier setlist and lists survive.
 */
#include "ModelFixture.h"
#include "ModelNotifications.h"
#include "audio/AudioMappingList.h"
#include "platform/Bookmark.h"
#include "platform/JsonReader.h"
#include "playback/ProjectFile.h"
#include "render/EffectManager.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/ProjectEngineLists.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedFileAccess.h"
#include "support/WaitUntil.h"
#include "triggers/MidiEffectLists.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Text that does not parse gives a null document, whose object() is empty, so a missing or broken
// file shows up as a failed comparison in the caller and not as an error here.
QJsonObject readJson(const QString& path) {
    return QJsonDocument::fromJson(TestFiles::read(path)).object();
}

// The two lists are handed to saveProject and loadProject by address; passing nullptr instead
// leaves that engine out of the save or load. They start empty, and everyKindOfSong() fills them.
class ProjectSaveLoadTest : public ModelFixture {
protected:
    AudioEngineLists audio;
    MidiEngineLists midi;

    // A setlist with a song of every kind, every optional field used somewhere.
    QList<Song> everyKindOfSong() {
        // The four additions fix the indices the tests rely on: 0 is the video, 1 the built-in
        // generator, 2 the custom generator and 3 the ISF shader.
        model().editor().addVideoSongs(makeFile(QStringLiteral("Opening Act.mp4")), 60, true);
        model().editor().addGeneratorSong(GeneratorType::waveformTerrain, 61, false);
        model().editor().addCustomGeneratorSong(QStringLiteral("warp drive"), 62, false);
        model().editor().addISFSong(QStringLiteral("Tunnel"), 63, true);
        // This is a copy: the fields set below reach the model through setSongs() and would
        // otherwise stay local to this list.
        QList<Song> songs = model().setlist().songs();
        songs[0].stopNote = 60;
        ChoreographyEvent event;
        event.effectID = QStringLiteral("colorWash");
        event.startTime = 1.25;
        event.duration = 4;
        event.label = QStringLiteral("Drop");
        event.parameterCurves = {
            {QStringLiteral("colorwash.hue"), {{0, 0.1f}, {0.5, 0.9f}, {1, 0}}}};
        songs[0].choreography = Choreography{{event}, 128.0, 3};
        // One effect is on with a stored value and the other is off with an empty map, so both
        // shapes have to survive the file.
        songs[1].effectState = EffectStateSnapshot{
            {{QStringLiteral("invert"), true, {{QStringLiteral("invert.intensity"), 0.3f}}},
             {QStringLiteral("zoom"), false, {}}}};
        songs[2].stopNote = 10;
        model().setlist().setSongs(songs);
        // One entry is enough: later tests take a list size of 1 after a load as the sign that the
        // engine's list was left alone.
        audio.list = {AudioMapping{QUuid::createUuid(), QStringLiteral("zoom.amount"),
                                   AudioBand::bass, 1.5f, 0.3f}};
        // The preset has to exist before the mapping below, which refers to it by its id.
        midi.presetList = {MidiEffectPreset{QUuid::createUuid(),
                                            QStringLiteral("Flash"),
                                            {{QUuid::createUuid(),
                                              QStringLiteral("invert"),
                                              {{QStringLiteral("invert.intensity"), 1.0f}}}},
                                            MidiEffectTriggerMode::oneShot,
                                            0.5,
                                            {0, 1, 0.4}}};
        midi.mappingList = {MidiEffectMapping{QUuid::createUuid(), 36, midi.presetList[0].id,
                                              MidiEffectVelocityMode::dynamic}};
        return songs;
    }

    QString path(const QString& name) { return dir.filePath(name); }
    // Queues one answer for a panel that is still to open, so it has to come before the save or
    // load it is meant for. A std::nullopt in the queue stands for a cancelled panel.
    void answer(const QString& name) {
        dialogs->answers.push_back(QUrl::fromLocalFile(path(name)));
    }
};

// Adds nothing to the fixture; the separate suite name lets a test filter pick out the tests that
// load damaged, oversized or unusual files.
class ProjectSaveLoadHostileInput : public ProjectSaveLoadTest {};

// Watches the main thread through one step: when the step has not come back within a second, the
// main thread is taken to be stuck opening the FIFO, which the watchdog then opens for writing to
// let it go, so that the test fails instead of hanging.
class BlockedOpenWatchdog {
public:
    // The path is kept so that the watchdog thread can open the same FIFO from the writing end.
    explicit BlockedOpenWatchdog(QString fifo) : fifo_(std::move(fifo)) {}

    // Runs the step; true when it came back within a second without help.
    bool runsFreely(const std::function<void()>& step) {
        // isDone is shared while both threads run and is guarded by mutex_. wasBlocked is written
        // by the watchdog alone and read after join(), so it needs no lock.
        bool isDone = false;
        bool wasBlocked = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex_);
            // With a predicate, wait_for returns the predicate's last value: true when the step
            // finished within the second, false on a timeout. Checking the flag also covers a step
            // that ended before the wait began, whose notification nobody heard.
            if (finished_.wait_for(lock, std::chrono::seconds(1), [&] { return isDone; }))
                return;
            wasBlocked = true;
            // With O_NONBLOCK this open fails at once when no reader is there, so the watchdog
            // cannot get stuck itself. When a reader is waiting in its own open, both opens
            // succeed, and closing the writing end gives that reader an end of file.
            const int writer = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
        // The step runs on the calling thread and the watchdog on the extra one, because it is the
        // caller's thread that must be shown not to block.
        step();
        {
            // Setting the flag under the mutex closes the gap between the watchdog's check of the
            // predicate and its going to sleep; without the lock the notification could fall into
            // that gap and a quick step would cost the full second.
            std::lock_guard lock(mutex_);
            isDone = true;
        }
        finished_.notify_one();
        // The lambda holds references to locals of this call, so the thread has to end before they
        // go. The join also makes its write to wasBlocked visible here.
        watchdog.join();
        return !wasBlocked;
    }

private:
    QString fifo_;
    std::mutex mutex_;
    std::condition_variable finished_;
};

// Holds every thread of the shared pool until released: work handed to the pool meanwhile waits.
class HeldThreadPool {
public:
    // Starts one blocking task for each thread the pool may run. With 8 threads, 7 tasks would
    // leave one thread free to read a project at once, and the tests could not observe the state
    // in between.
    HeldThreadPool() {
        QThreadPool& pool = *QThreadPool::globalInstance();
        for (int i = 0; i < pool.maxThreadCount(); ++i)
            pool.start([hold = hold_] {
                // Each task captures its own shared pointer by value, so the mutex and the
                // condition outlive this object for as long as a thread still uses them. The
                // predicate handles spurious wake-ups and a release that comes before the wait.
                std::unique_lock lock(hold->mutex);
                hold->released.wait(lock, [&] { return hold->isReleased; });
            });
        // start() may merely queue a task, so the constructor waits until the threads are
        // occupied. EXPECT is used because the ASSERT macros return from the function, which a
        // constructor does not permit.
        EXPECT_TRUE(waitUntil([&] { return pool.activeThreadCount() == pool.maxThreadCount(); }));
    }
    // Releases the threads without waiting for them to finish. Tests put the holder in a block of
    // its own and wait for the load after the closing brace; inside the block that wait could not
    // succeed.
    ~HeldThreadPool() {
        {
            std::lock_guard lock(hold_->mutex);
            hold_->isReleased = true;
        }
        // Notifying after the lock is given up spares the woken threads from running straight into
        // a mutex that is still held. notify_all is needed because several threads wait on the one
        // condition.
        hold_->released.notify_all();
    }

private:
    // Shared with the held threads, which may wake after the holder has gone.
    struct Hold {
        std::mutex mutex;
        std::condition_variable released;
        bool isReleased = false;
    };
    std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
};

// A project of `count` built-in generator songs, which need no files.
QByteArray generatorProject(qsizetype count) {
    // Building the file with the program's own encoder keeps these inputs valid in form, so a
    // refusal comes from the number of songs alone.
    ProjectFile project;
    for (qsizetype i = 0; i < count; ++i) {
        Song song;
        // The remainder keeps notes within 0–127, so that no song draws a line about an
        // unreachable note: song 127 has note 127 and song 128 has note 0 again. With 4096 songs
        // this gives 32 to each note.
        song.note = int(i % 128);
        song.generatorType = GeneratorType::plasma;
        song.url = QUrl(QStringLiteral("corvanel://generator/plasma"));
        project.songs.append(song);
    }
    return project.encode();
}

// The largest amount of memory the process has held so far.
qint64 peakMemoryBytes() {
    rusage usage{};
    // Linux reports ru_maxrss in kilobytes, hence the factor 1024. The figure is a high-water mark
    // that does not fall when memory is freed, so the difference between two readings shows only
    // growth beyond the earlier peak.
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Goes round the full circle: the file on disk is compared with a document built from the same
// parts, then loaded into an emptied setlist and fresh engine lists and turned into a document
// again.
TEST_F(ProjectSaveLoadTest, ASetlistOfEveryKindSavesAndLoadsBackEqual) {
    const QList<Song> songs = everyKindOfSong();
    // The expected document is put together before the save from the same songs and lists, so the
    // comparison covers every field toJson() writes without naming them one by one.
    const ProjectFile saved{ProjectFile::currentVersion, songs, audio.list, midi.presetList,
                            midi.mappingList};
    answer(QStringLiteral("Show.json"));
    model().saveProject(&audio, &midi);

    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(dialogs->questions[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs->questions[0].proposedName, QStringLiteral("Project.json"));
    EXPECT_EQ(dialogs->questions[0].nameFilters, QStringList{"JSON (*.json)"});
    EXPECT_EQ(readJson(path("Show.json")), saved.toJson());
    // The project's name is the chosen file's name without its suffix.
    EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Show"));
    EXPECT_EQ(logMessages().first(), QStringLiteral("Saved project: Show.json (4 songs)"));

    // Loaded into a fresh program with empty engines.
    model().setlist().setSongs({});
    AudioEngineLists otherAudio;
    MidiEngineLists otherMidi;
    answer(QStringLiteral("Show.json"));
    loadProject(&otherAudio, &otherMidi);

    // Gathering the loaded parts into a ProjectFile lets one comparison of JSON cover songs and
    // lists together. The lists of presets and mappings are then compared as values too, which
    // does not depend on what toJson() writes.
    const ProjectFile loaded{ProjectFile::currentVersion, model().setlist().songs(),
                             otherAudio.list, otherMidi.presetList, otherMidi.mappingList};
    EXPECT_EQ(loaded.toJson(), saved.toJson());
    EXPECT_EQ(otherMidi.presetList, midi.presetList);
    EXPECT_EQ(otherMidi.mappingList, midi.mappingList);
    // The run-time state is not taken from the file, so a loaded song has to start out idle.
    for (const Song& song : model().setlist().songs())
        EXPECT_EQ(song.state, ClipState::idle);
    // The video song found its bookmark again in the settings.
    EXPECT_EQ(model().setlist().songs().at(0).bookmarkData, songs.at(0).bookmarkData);
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 0);
    // The v4 is written out, as is the 4 in the ProjectFile values further down, so raising
    // currentVersion means changing these expectations as well.
    EXPECT_EQ(logMessages().first(), QStringLiteral("Loaded project v4: Show.json (4 songs)"));
    EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Show"));
}

// A null engine leaves its keys out of the file entirely; it does not write empty arrays. A load
// treats the two differently: a missing list keeps the engine's own, while an empty one clears it.
TEST_F(ProjectSaveLoadTest, ACollectionIsSavedOnlyWhenItsEngineIsGiven) {
    everyKindOfSong();
    answer(QStringLiteral("Toolbar.json"));
    model().saveProject(nullptr, &midi);
    const QJsonObject toolbar = readJson(path("Toolbar.json"));
    EXPECT_FALSE(toolbar.contains(QStringLiteral("audioMappings")));
    EXPECT_TRUE(toolbar.contains(QStringLiteral("midiEffectPresets")));
    EXPECT_TRUE(toolbar.contains(QStringLiteral("midiEffectMappings")));

    answer(QStringLiteral("Bare.json"));
    model().saveProject(nullptr, nullptr);
    // QJsonObject returns its keys sorted, so the expected list has to be in alphabetical order
    // whatever order they were written in.
    EXPECT_EQ(readJson(path("Bare.json")).keys(), (QStringList{"songs", "version"}));
}

// Makes the save fail by taking away write permission on the folder. The old file must keep its
// bytes, and the model must still count the setlist as unsaved.
TEST_F(ProjectSaveLoadTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    everyKindOfSong();
    answer(QStringLiteral("Locked/Show.json"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Locked")));
    QFile old(path("Locked/Show.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the show as it was");
    old.close();
    UnprivilegedFileAccess::openFolderToOthers(dir.path());
    // The folder can still be entered and listed, by its owner and by others, but no entry can be
    // created or replaced in it. The rights for others matter because the save runs with reduced
    // access.
    QFile::setPermissions(path("Locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    {
        // Permission bits do not hold back a process that runs as root, hence the object around
        // the save. The block ends right after it, so the checks below read the folder with the
        // usual access again.
        UnprivilegedFileAccess asUser;
        model().saveProject(&audio, &midi);
    }
    EXPECT_EQ(TestFiles::read(path("Locked/Show.json")), QByteArray("the show as it was"));
    // A single entry shows that the failed save left no temporary file beside the old one.
    EXPECT_EQ(QDir(path("Locked")).entryList(QDir::Files), QStringList{"Show.json"});
    ASSERT_FALSE(model().eventLog().logHistory().isEmpty());
    EXPECT_TRUE(model().eventLog().logHistory().first().message.startsWith(
        QStringLiteral("ERROR: Could not save project - ")))
        << model().eventLog().logHistory().first().message.toStdString();
    // The prefix "ERROR: Could not save project - " is exactly 32 characters long, so a longer
    // message is one that also gives a reason.
    EXPECT_GT(model().eventLog().logHistory().first().message.size(), 32);
    EXPECT_TRUE(model().eventLog().logHistory().first().isError);
    EXPECT_EQ(model().project().loadedProjectName(), std::nullopt);
    EXPECT_TRUE(model().project().hasUnsavedChanges());
}

// The answer comes from comparing contents and not from a flag raised by edits, which is why
// undoing a change by hand makes the setlist count as saved again.
TEST_F(ProjectSaveLoadTest, TheSetlistCountsAsUnsavedWhenItDiffersFromTheOneLastSavedOrLoaded) {
    EXPECT_FALSE(model().project().hasUnsavedChanges()) << "nothing at launch";
    everyKindOfSong();
    EXPECT_TRUE(model().project().hasUnsavedChanges());
    answer(QStringLiteral("Show.json"));
    model().saveProject(&audio, &midi);
    EXPECT_FALSE(model().project().hasUnsavedChanges());

    // The run-time state is no change; the performer's edits are.
    model().setlist().setClipState(song(0).id, ClipState::armed);
    EXPECT_FALSE(model().project().hasUnsavedChanges());
    const QString name = song(0).name;
    model().editor().renameSong(song(0).id, QStringLiteral("Encore"));
    EXPECT_TRUE(model().project().hasUnsavedChanges());
    // Putting the old name back leaves no difference from the saved contents. The note changed
    // next does differ, and is still unsaved when the file is loaded again below.
    model().editor().renameSong(song(0).id, name);
    EXPECT_FALSE(model().project().hasUnsavedChanges()) << "back as saved";
    model().editor().setNote(song(1).id, 99);
    EXPECT_TRUE(model().project().hasUnsavedChanges());

    // Loading the same file drops the changed note and makes the loaded contents the new basis for
    // the comparison.
    answer(QStringLiteral("Show.json"));
    loadProject(&audio, &midi);
    EXPECT_FALSE(model().project().hasUnsavedChanges());
}

// A project this small used to be written only in the final flush, whose failure went unseen: the
// old file was replaced by an empty one and the log said it was saved.
TEST_F(ProjectSaveLoadTest, OnAFullDiskASmallSaveFailsAndTheOldFileStaysByteForByte) {
    FullDisk disk;
    const QUrl show = QUrl::fromLocalFile(disk.filePath("Show.json"));
    // The first save happens while the disk still has room; it supplies the old file that the
    // failing save must not damage.
    model().editor().addGeneratorSong(GeneratorType::plasma, 1, false);
    dialogs->answers.push_back(show);
    model().saveProject(nullptr, nullptr);
    const QByteArray before = TestFiles::read(show.toLocalFile());
    ASSERT_FALSE(before.isEmpty());
    // Keeps the test on the case it is about: a document below 16 KB can sit wholly in the file's
    // write buffer, so a full disk is first noticed when that buffer is flushed.
    ASSERT_LT(before.size(), 16 * 1024);

    // The second song makes the new document differ from the old one; without it, an unchanged
    // file could not be told from one that was rewritten.
    model().editor().addGeneratorSong(GeneratorType::plasma, 2, false);
    disk.fill();
    LogCapture log;
    dialogs->answers.push_back(show);
    model().saveProject(nullptr, nullptr);
    EXPECT_EQ(TestFiles::read(show.toLocalFile()), before);
    const LogEntry& entry = model().eventLog().logHistory().first();
    EXPECT_TRUE(entry.message.startsWith(QStringLiteral("ERROR: Could not save project - ")))
        << entry.message.toStdString();
    EXPECT_TRUE(entry.isError);
    // The reason goes to the program's log as well as to the event log, and exactly once, with the
    // full path.
    EXPECT_EQ(log.count("Could not save the project to " + show.toLocalFile()), 1);
}

// An effect is switched on and the effect manager is linked, but no song is playing that the state
// could belong to. The song must therefore stay without an effect state both in the setlist and in
// the file.
TEST_F(ProjectSaveLoadTest, WithNoSongOnScreenNoEffectStateIsCommitted) {
    EffectManager effects(defaults);
    effects.effect<ZoomEffect>().setIsOn(true);
    links.effectManager = &effects;
    model().editor().addGeneratorSong(GeneratorType::plasma, 1, false);
    answer(QStringLiteral("Show.json"));
    model().saveProject(nullptr, nullptr);
    EXPECT_FALSE(model().setlist().songs().at(0).effectState);
    EXPECT_FALSE(readJson(path("Show.json"))
                     .value(QStringLiteral("songs"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains(QStringLiteral("effectState")));
}

// JSON has no way to write infinity, and Qt's writer puts null in its place, so the value has to
// be caught before writing or the file would quietly lose it. The song goes straight into the
// setlist through setSongs().
TEST_F(ProjectSaveLoadTest, ANumberJsonCannotHoldFailsTheSaveAndWritesNothing) {
    Song song;
    song.effectState = EffectStateSnapshot{
        {{QStringLiteral("zoom"),
          true,
          {{QStringLiteral("zoom.amount"), std::numeric_limits<float>::infinity()}}}}};
    model().setlist().setSongs({song});
    answer(QStringLiteral("Show.json"));
    model().saveProject(nullptr, nullptr);
    // The failure has to come before the target is created: not even an empty file may appear.
    EXPECT_FALSE(QFile::exists(path("Show.json")));
    EXPECT_TRUE(
        logMessages().first().startsWith(QStringLiteral("ERROR: Could not save project - ")));
}

TEST_F(ProjectSaveLoadTest, CancellingEitherPanelChangesNothing) {
    everyKindOfSong();
    // The first empty answer cancels the save panel and the second the load panel.
    dialogs->answers = {std::nullopt, std::nullopt};
    // Counting starts after everyKindOfSong(), whose own changes would otherwise be counted.
    const auto changes = countNotifications(model());
    model().saveProject(&audio, &midi);
    loadProject(&audio, &midi);
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{"*.json"}, QDir::Files), QStringList{});
}

TEST_F(ProjectSaveLoadTest, AListTheFileLacksLeavesTheEnginesListAlone) {
    everyKindOfSong();
    // Copied before the load, because the comparison needs the list as it was even if the load
    // were to replace it.
    const QList<MidiEffectPreset> presets = midi.presetList;
    QFile file(path("Old.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has an empty mapping list and lacks both the presets and the audio mappings, which
    // puts a present and an absent list side by side in one load. Its version 3 is the one the log
    // line must name.
    file.write(R"({"version":3,"songs":[],"midiEffectMappings":[]})");
    file.close();
    answer(QStringLiteral("Old.json"));
    loadProject(&audio, &midi);

    EXPECT_EQ(midi.presetList, presets);     // absent: kept
    EXPECT_TRUE(midi.mappingList.isEmpty()); // present and empty: replaced
    EXPECT_EQ(audio.list.size(), 1);         // absent: kept
    EXPECT_TRUE(model().setlist().songs().isEmpty());
    EXPECT_EQ(logMessages().first(), QStringLiteral("Loaded project v3: Old.json (0 songs)"));
}

// Damages three of four saved songs and leaves the last intact. The load must succeed, report the
// three and keep their values, so that the performer can correct them.
TEST_F(ProjectSaveLoadHostileInput, SongsNoTriggerCanReachAreNamedAndKeptAsLoaded) {
    for (const QString& name : {QStringLiteral("High.mp4"), QStringLiteral("Low.mp4"),
                                QStringLiteral("Near.mp4"), QStringLiteral("Fine.mp4")})
        model().editor().addVideoSongs(makeFile(name), 60, false);
    answer(QStringLiteral("Show.json"));
    model().saveProject(nullptr, nullptr);
    QJsonObject project = readJson(path(QStringLiteral("Show.json")));
    QJsonArray songs = project[QStringLiteral("songs")].toArray();
    // QJsonArray and QJsonObject hand out values, not references into the document, so the changed
    // song has to be stored back at its index. The same holds for the array, which is put back
    // into the project afterwards.
    const auto change = [&](int index, const QString& key, const QJsonValue& value) {
        QJsonObject song = songs[index].toObject();
        song[key] = value;
        songs[index] = song;
    };
    change(0, QStringLiteral("note"), 200);
    change(1, QStringLiteral("note"), -3);
    change(2, QStringLiteral("url"), QStringLiteral("clips/Near.mp4"));
    project[QStringLiteral("songs")] = songs;
    TestFiles::write(path(QStringLiteral("Show.json")), QJsonDocument(project).toJson());

    answer(QStringLiteral("Show.json"));
    loadProject(nullptr, nullptr);
    // The lines were logged in setlist order after the "Loaded project" line. Read newest first,
    // the third song comes at index 0, the first song at index 2 and the load itself at index 3.
    EXPECT_EQ(logMessages().mid(0, 3),
              (QStringList{"ERROR: Near.mp4 names the relative path \"clips/Near.mp4\": it cannot "
                           "play until its file is chosen again",
                           "ERROR: Low.mp4 has note -3, outside 0–127: no trigger plays it until "
                           "its note is changed",
                           "ERROR: High.mp4 has note 200, outside 0–127: no trigger plays it until "
                           "its note is changed"}));
    EXPECT_TRUE(logMessages().at(3).startsWith("Loaded project")) << "nothing about Fine.mp4";
    EXPECT_EQ(song(0).note, 200) << "kept for the performer to edit";
    EXPECT_EQ(song(1).note, -3);
    EXPECT_EQ(song(2).url, QUrl(QStringLiteral("clips/Near.mp4")));
}

// Covers two effects of a load: access held for the old setlist is given back, and a video that
// can no longer be reached is counted.
TEST_F(ProjectSaveLoadTest, LoadingReleasesAllAccessAndCountsSongsThatNeedAccess) {
    const QList<Song> songs = everyKindOfSong();
    // Takes hold of the video's access, so that the load has something to release; without it the
    // counts below would be zero from the start.
    ASSERT_TRUE(model().access().resolvePlaybackURL(songs[0]));
    answer(QStringLiteral("Show.json"));
    model().saveProject(nullptr, nullptr);
    // The bookmarks are gone from the settings and the video from its place, as on another
    // machine.
    VideoBookmarkStore store(defaults);
    // Bookmarks are stored under the song's id and under the file's path, so both entries have to
    // go, or the load could still find one. Deleting the video as well keeps a new bookmark from
    // being made.
    store.removeSongBookmark(songs[0].id);
    store.removePathBookmark(songs[0].url.toLocalFile());
    ASSERT_TRUE(QFile::remove(songs[0].url.toLocalFile()));

    answer(QStringLiteral("Show.json"));
    loadProject(nullptr, nullptr);
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(songs[0].url), 0);
    EXPECT_FALSE(model().setlist().songs().at(0).bookmarkData);
    // The count is 1 because the video is the one song of the four that depends on a file of its
    // own; the others are generators and a shader.
    EXPECT_EQ(model().access().songsNeedingReauthorization(), 1);
}

TEST_F(ProjectSaveLoadHostileInput, ACorruptFileChangesNothingAndSaysWhy) {
    const QList<Song> songs = everyKindOfSong();
    answer(QStringLiteral("Good.json"));
    // This save gives the project the name "Good", which must still be the loaded name after each
    // refused file.
    model().saveProject(&audio, &midi);
    const QByteArray good = TestFiles::read(path("Good.json"));
    const QJsonObject before = ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson();

    // Most rows spoil a copy of a good document in one way, so that the failure has a known cause;
    // QByteArray(good) is copied because replace() works in place. The explicit length 16 keeps
    // the zero bytes, at which a plain C string would end. The last row opens 200000 arrays, which
    // a parser that recursed without limit could not take.
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"cut before the last brace", good.left(good.lastIndexOf('}'))},
        {"not JSON", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"an array", QByteArray("[]")},
        {"a bad generator", QByteArray(good).replace("\"waveformTerrain\"", "\"terrain\"")},
        {"a song without note", QByteArray(good).replace("\"note\"", "\"n0te\"")},
        {"deep nesting", QByteArray(200000, '[')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        QFile file(path("Bad.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        answer(QStringLiteral("Bad.json"));
        loadProject(&audio, &midi);
        // The whole setlist is compared as a document, so a load that had replaced only part of it
        // before failing would be noticed.
        EXPECT_EQ((ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson()), before);
        EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Good"));
        EXPECT_EQ(audio.list.size(), 1);
        EXPECT_EQ(midi.presetList.size(), 1);
        ASSERT_FALSE(model().eventLog().logHistory().isEmpty());
        const LogEntry& entry = model().eventLog().logHistory().first();
        EXPECT_TRUE(entry.message.startsWith(QStringLiteral("ERROR: Could not load project - ")))
            << entry.message.toStdString();
        EXPECT_TRUE(entry.isError);
    }

    // A path that does not exist and a folder fail when the file is opened, before any decoding,
    // and must be reported with the same prefix.
    for (const QString& missing : {path("Nowhere.json"), dir.path()}) {
        dialogs->answers.push_back(QUrl::fromLocalFile(missing));
        loadProject(&audio, &midi);
        EXPECT_TRUE(
            logMessages().first().startsWith(QStringLiteral("ERROR: Could not load project - ")));
    }
    EXPECT_EQ(model().setlist().songs().size(), songs.size());
}

// Puts one overlong text at a time into a good document, in values and in a key. Each must be
// refused with a single log line that names the place in the document.
TEST_F(ProjectSaveLoadHostileInput, ATextLongerThanAnyNameIsRefusedWithOneLine) {
    everyKindOfSong();
    answer(QStringLiteral("Good.json"));
    model().saveProject(&audio, &midi);
    const QJsonObject good = readJson(path("Good.json"));
    const QJsonObject before = ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson();
    const QString fiftyMegabytes(50 * 1024 * 1024, QLatin1Char('n'));
    // The limit counts characters and is itself allowed: longest has 16384 of them, so longest +
    // 'k' with 16385 is the shortest text to be refused.
    const QString longest(JsonReader::longestText, QLatin1Char('n'));

    // Changes one value of the saved document.
    using Change = std::function<void(QJsonObject&)>;
    // Turns a change to one song into a change to the whole document by taking the song out,
    // changing it and storing it back. The returned function captures index and change by value
    // because it is called after inSong() has returned.
    const auto inSong = [](int index, const Change& change) {
        return [index, change](QJsonObject& document) {
            QJsonArray songs = document["songs"].toArray();
            QJsonObject song = songs[index].toObject();
            change(song);
            songs[index] = song;
            document["songs"] = songs;
        };
    };
    // place is the path that the error message must contain. For the overlong key it is the path
    // of the object that holds the key.
    const struct {
        const char* place;
        Change change;
    } cases[] = {
        {"songs[0].name", inSong(0, [&](QJsonObject& song) { song["name"] = fiftyMegabytes; })},
        {"songs[0].url", inSong(0,
                                [&](QJsonObject& song) {
                                    // The prefix has 8 characters of its own, so this URL is 16392
                                    // long and exceeds the limit by exactly those 8.
                                    song["url"] = "file:///" + QString(JsonReader::longestText,
                                                                       QLatin1Char('u'));
                                })},
        {"songs[2].customGeneratorKernelName",
         inSong(2, [&](QJsonObject& song) { song["customGeneratorKernelName"] = longest + 'k'; })},
        {"songs[1].effectState.effects[0].parameterValues",
         inSong(1,
                [&](QJsonObject& song) {
                    QJsonObject state = song["effectState"].toObject();
                    QJsonArray effects = state["effects"].toArray();
                    QJsonObject effect = effects[0].toObject();
                    // Here the text that is too long is the name of a parameter and not a value,
                    // so keys have to be measured too.
                    effect["parameterValues"] = QJsonObject{{longest + 'p', 0.5}};
                    effects[0] = effect;
                    state["effects"] = effects;
                    song["effectState"] = state;
                })},
        {"midiEffectPresets[0].name",
         [&](QJsonObject& document) {
             QJsonArray presets = document["midiEffectPresets"].toArray();
             QJsonObject preset = presets[0].toObject();
             preset["name"] = longest + 'x';
             presets[0] = preset;
             document["midiEffectPresets"] = presets;
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.place);
        // Each row starts from a fresh copy of the good document, so a refusal cannot stem from an
        // earlier row.
        QJsonObject document = good;
        row.change(document);
        TestFiles::write(path("Long.json"), QJsonDocument(document).toJson());
        answer(QStringLiteral("Long.json"));
        const qsizetype linesBefore = model().eventLog().logHistory().size();
        loadProject(&audio, &midi);
        // Counting from the length before the load shows that the refusal adds one line, not one
        // for each check that fails.
        ASSERT_EQ(model().eventLog().logHistory().size(), linesBefore + 1);
        const LogEntry& entry = model().eventLog().logHistory().first();
        EXPECT_TRUE(entry.isError);
        EXPECT_TRUE(entry.message.startsWith(QStringLiteral("ERROR: Could not load project - ")))
            << entry.message.toStdString();
        EXPECT_TRUE(entry.message.contains(QLatin1String(row.place)))
            << entry.message.toStdString();
        EXPECT_TRUE(entry.message.endsWith(QStringLiteral("a stored text has at most 16384.")))
            << entry.message.toStdString();
        EXPECT_EQ((ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson()), before);
        EXPECT_EQ(midi.presetList.size(), 1);
    }

    // A name of the longest length is a name.
    QJsonObject document = good;
    // inSong() returns a function, which is called on the document right away. The length is
    // exactly the limit, so this load has to succeed.
    inSong(0, [&](QJsonObject& song) { song["name"] = longest; })(document);
    TestFiles::write(path("Longest.json"), QJsonDocument(document).toJson());
    answer(QStringLiteral("Longest.json"));
    loadProject(&audio, &midi);
    EXPECT_EQ(model().setlist().songs().at(0).name, longest);
}

// Offers paths that could block the main thread or fill the memory if they were simply opened and
// read to the end. Each must be refused promptly, with its reason, and leave the setlist in place.
TEST_F(ProjectSaveLoadHostileInput, WhatIsNotARegularFileOrIsTooLargeIsRefusedAtOnce) {
    const QList<Song> songs = everyKindOfSong();
    const QString fifo = path("Pipe.json");
    // Opening a FIFO for reading normally waits until some process opens it for writing, which
    // nobody does here except the watchdog.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The check has to look at what a link leads to and not at the link itself.
    ASSERT_TRUE(QFile::link(fifo, path("Link.json")));
    // Sparse: as large as it says without taking the room on disk.
    QFile huge(path("Huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit of 512 MB: 536870912 + 1.
    ASSERT_TRUE(huge.resize(512LL * 1024 * 1024 + 1));
    huge.close();

    // The /proc row reports a size of 0 although it has contents, so a reader that trusted the
    // size would see an empty file. Its reason is left empty because the message then comes from
    // decoding, and only the common prefix is checked.
    const struct {
        const char* name;
        QString path;
        QString reason; // empty: the decoder's own
    } cases[] = {
        {"a device without end", "/dev/zero", "The path does not name a regular file."},
        {"a FIFO nobody writes to", fifo, "The path does not name a regular file."},
        {"a link to a FIFO", path("Link.json"), "The path does not name a regular file."},
        {"a folder", dir.path(), "The path names a folder, not a file."},
        {"a /proc file that gives its size as 0", "/proc/self/environ", {}},
        {"a file over the limit", huge.fileName(), "The file is larger than 512 MB."},
    };
    // Read before the first row, so that the growth measured at the end covers the whole loop and
    // not the setup.
    const qint64 memoryBefore = peakMemoryBytes();
    BlockedOpenWatchdog watchdog(fifo);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        dialogs->answers.push_back(QUrl::fromLocalFile(row.path));
        EXPECT_TRUE(watchdog.runsFreely([&] { loadProject(&audio, &midi); }));
        const LogEntry& entry = model().eventLog().logHistory().first();
        EXPECT_TRUE(entry.isError);
        EXPECT_TRUE(entry.message.startsWith(QStringLiteral("ERROR: Could not load project - ")))
            << entry.message.toStdString();
        if (!row.reason.isEmpty()) {
            EXPECT_TRUE(entry.message.endsWith(row.reason)) << entry.message.toStdString();
        }
        EXPECT_EQ(model().setlist().songs().size(), songs.size());
    }
    // Reading the file of just over 512 MB into memory, or following the endless device for long,
    // would raise the peak far beyond 64 MB.
    EXPECT_LT(peakMemoryBytes() - memoryBefore, 64LL * 1024 * 1024);
}

TEST_F(ProjectSaveLoadHostileInput, MoreSongsThanAProjectMayHaveAreRefusedAndTheSetlistKept) {
    const QList<Song> songs = everyKindOfSong();
    answer(QStringLiteral("Good.json"));
    model().saveProject(&audio, &midi);
    const QJsonObject before = ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson();

    // One song over the limit: 32 songs for each of 128 notes make 4096, and this file has 4097.
    TestFiles::write(path("Huge.json"), generatorProject(ProjectFile::mostSongs + 1));
    answer(QStringLiteral("Huge.json"));
    loadProject(&audio, &midi);
    const LogEntry& entry = model().eventLog().logHistory().first();
    EXPECT_EQ(entry.message, QStringLiteral("ERROR: Could not load project - The project has 4097 "
                                            "songs; a project may have at most 4096 (32 for each "
                                            "of the 128 notes)."));
    EXPECT_TRUE(entry.isError);
    EXPECT_EQ((ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson()), before);
    EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Good"));
    EXPECT_EQ(audio.list.size(), 1);
    EXPECT_EQ(midi.presetList.size(), 1);

    // The limit itself is allowed. The file is built by the same helper as the refused one, so the
    // two differ in nothing but one song.
    TestFiles::write(path("Largest.json"), generatorProject(ProjectFile::mostSongs));
    answer(QStringLiteral("Largest.json"));
    loadProject(&audio, &midi);
    EXPECT_EQ(model().setlist().songs().size(), ProjectFile::mostSongs);
    EXPECT_EQ(logMessages().first(), QStringLiteral("Loaded project v4: Largest.json (4096 songs)"));
}

// Checks that a project full of unreachable songs does not flood the event log: ten are named, and
// one further line gives the number of the rest.
TEST_F(ProjectSaveLoadHostileInput, ManySongsNoTriggerCanReachAreNamedUpToTenAndTheRestCounted) {
    ProjectFile project;
    for (int i = 0; i < 25; ++i) {
        Song song;
        // The notes run from 128 to 152, so each of the 25 songs is one above the range or further
        // out.
        song.note = 128 + i;
        song.generatorType = GeneratorType::plasma;
        song.url = QUrl(QStringLiteral("corvanel://generator/plasma"));
        project.songs.append(song);
    }
    TestFiles::write(path("High.json"), project.encode());
    answer(QStringLiteral("High.json"));
    loadProject(nullptr, nullptr);
    const QStringList lines = logMessages();
    // One line for the load, ten for the named songs and one for the remaining 15 make 12.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), QStringLiteral("ERROR: 15 more songs have a note outside 0–127 or a "
                                            "relative path: they cannot play until they are "
                                            "edited"));
    // Newest first, index 1 is the tenth named song: the songs 0 to 9 have the notes 128 to 137.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("has note 137, outside 0–127")))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Loaded project")));
    EXPECT_EQ(model().setlist().songs().size(), 25);
}

TEST_F(ProjectSaveLoadTest, AProjectIsReadOffTheMainThreadWhileTheOldSetlistPlaysOn) {
    const QList<Song> songs = everyKindOfSong();
    TestFiles::write(path("Next.json"), generatorProject(3));
    {
        HeldThreadPool held;
        answer(QStringLiteral("Next.json"));
        // Called on the model and not through the fixture's loadProject(), which waits for the
        // end: with the pool held, that wait could not succeed.
        model().loadProject(nullptr, nullptr);
        // The reading waits for a pool thread; the main loop turns meanwhile.
        bool hasTurned = false;
        // The timer can fire only if the main thread gets back to its event loop, so the flag
        // shows that starting a load does not block it.
        QTimer::singleShot(20, [&] { hasTurned = true; });
        EXPECT_TRUE(waitUntil([&] { return hasTurned; }));
        EXPECT_TRUE(model().project().isLoading());
        ASSERT_EQ(model().setlist().songs().size(), songs.size());
        EXPECT_EQ(model().setlist().songs().at(0).id, songs.at(0).id);
        // No project was saved or loaded earlier in this test, so the name has to stay empty until
        // the read has finished.
        EXPECT_EQ(model().project().loadedProjectName(), std::nullopt);
    }
    // Comes after the block, because the pool threads are free to read the file only once the
    // holder is destroyed.
    waitForProjectLoad(model().project());
    EXPECT_EQ(model().setlist().songs().size(), 3);
    EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Next"));
}

// The read project takes the setlist's place once read: an edit made meanwhile would be lost
// without a question. So while the read runs every edit is refused with a line in the event log,
// and once it ends, read or not, the setlist takes edits again.
TEST_F(ProjectSaveLoadTest, WhileAProjectIsReadEveryEditIsRefusedAndTakenAgainOnceItEnds) {
    // The shared ending of the expected lines. What comes before it depends on the edit: additions
    // name the song that was not added, while changes to existing songs say "Edit refused".
    const QString reading = QStringLiteral("a project or bundle is being read to replace the "
                                           "setlist");
    struct Edit {
        const char* name;
        std::function<void(SetlistEditor&, const Song&)> make;
        QString line; // the event log's line
    };
    const QUrl clip = makeFile(QStringLiteral("Encore.mp4"));
    // One row for each way of editing, each with values that would alter the setlist if it were
    // let through. "Track 05" follows from the four songs present and stays the same in both rows
    // that use it, because the refused addition took no number.
    const std::vector<Edit> edits{
        {"add a video",
         [&](SetlistEditor& editor, const Song&) { editor.addVideoSongs(clip, 70, true); },
         "Not added: Encore.mp4 — " + reading},
        {"add a generator",
         [](SetlistEditor& editor, const Song&) {
             editor.addGeneratorSong(GeneratorType::plasma, 71, true);
         },
         "Not added: Plasma — " + reading},
        {"add a custom generator",
         [](SetlistEditor& editor, const Song&) {
             editor.addCustomGeneratorSong(QStringLiteral("warp"), 72, true);
         },
         "Not added: Track 05 — " + reading}, // named as it would have been
        {"add an ISF shader",
         [](SetlistEditor& editor, const Song&) {
             editor.addISFSong(QStringLiteral("Tunnel"), 73, true);
         },
         "Not added: Track 05 — " + reading},
        {"put a song back",
         [](SetlistEditor& editor, const Song&) {
             Song back;
             back.generatorType = GeneratorType::plasma;
             editor.reinsertSong(0, back);
         },
         "Not restored: Plasma — " + reading},
        {"change the source",
         [](SetlistEditor& editor, const Song& song) {
             editor.changeSongSource(song.id,
                                     {SongSourceChange::BuiltInGenerator{GeneratorType::voronoi}});
         },
         "Edit refused: " + reading},
        {"move", [](SetlistEditor& editor, const Song& song) { editor.moveSongs({song.id}, +1); },
         "Edit refused: " + reading},
        {"reorder",
         [this](SetlistEditor& editor, const Song&) {
             // Prepending the ids reverses the order, so a reordering that slipped through would
             // be a real change and show in the comparison.
             QList<QUuid> order;
             for (const Song& each : model().setlist().songs())
                 order.prepend(each.id);
             editor.reorderSongs(order);
         },
         "Edit refused: " + reading},
        {"toggle the loop",
         [](SetlistEditor& editor, const Song& song) { editor.toggleLoop(song.id); },
         "Edit refused: " + reading},
        {"set the loop",
         [](SetlistEditor& editor, const Song& song) {
             editor.setLooping(song.id, !song.isLooping);
         },
         "Edit refused: " + reading},
        {"rename",
         [](SetlistEditor& editor, const Song& song) {
             editor.renameSong(song.id, QStringLiteral("Renamed"));
         },
         "Edit refused: " + reading},
        {"save from the song editor",
         [](SetlistEditor& editor, const Song& song) {
             editor.saveEditedSong(song.id, SongEdits{Choreography{}, QStringLiteral("Edited"), 99,
                                                      98, !song.isLooping});
         },
         "Edit refused: " + reading},
        {"change the note",
         [](SetlistEditor& editor, const Song& song) { editor.setNote(song.id, 99); },
         "Edit refused: " + reading},
        {"change the stop note",
         [](SetlistEditor& editor, const Song& song) { editor.setStopNote(song.id, 98); },
         "Edit refused: " + reading},
        {"delete", [](SetlistEditor& editor, const Song& song) { editor.removeSongs({song.id}); },
         "Edit refused: " + reading},
    };
    struct Read {
        const char* name;
        QByteArray file;
        // 0 means that the read fails and the songs there before it are still expected.
        qsizetype songsAfter; // 0: the setlist as it was
    };
    // One read that succeeds and one that fails, because the setlist has to take edits again after
    // either.
    const Read reads[] = {{"a project", generatorProject(3), 3}, {"a corrupt file", "{", 0}};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        // The round before leaves its own songs and one added generator behind. Emptying the
        // setlist gives each round the same four songs, on which the expected "Track 05" also
        // depends.
        model().setlist().setSongs({});
        const QList<Song> songs = everyKindOfSong();
        const QJsonObject before = ProjectFile{4, songs, {}, {}, {}}.toJson();
        // Created before the load starts, so it sees both signals: one when edits are shut off and
        // a second when they are taken again.
        QSignalSpy takesEditsChanged(&model().editor(), &SetlistEditor::takesEditsChanged);
        TestFiles::write(path("Next.json"), read.file);
        {
            HeldThreadPool held;
            answer(QStringLiteral("Next.json"));
            model().loadProject(nullptr, nullptr);
            EXPECT_FALSE(model().editor().takesEdits());
            EXPECT_EQ(takesEditsChanged.count(), 1);
            // The pool stays held for the whole loop, so the read cannot end between two edits and
            // let one through.
            for (const Edit& edit : edits) {
                SCOPED_TRACE(edit.name);
                const qsizetype lines = model().eventLog().logHistory().size();
                edit.make(model().editor(), song(0));
                EXPECT_EQ((ProjectFile{4, model().setlist().songs(), {}, {}, {}}.toJson()), before);
                // Each refusal must leave exactly one line; a silent refusal and a repeated one
                // both fail here.
                ASSERT_EQ(model().eventLog().logHistory().size(), lines + 1);
                EXPECT_EQ(logMessages().first(), edit.line);
                EXPECT_TRUE(model().eventLog().logHistory().first().isError);
            }
        }
        waitForProjectLoad(model().project());
        EXPECT_TRUE(model().editor().takesEdits());
        EXPECT_EQ(takesEditsChanged.count(), 2);
        // The project leaves 3 songs and the corrupt file the earlier 4. The generator added below
        // then brings the setlist to 4 or 5, which shows that an edit takes effect again.
        const qsizetype count = read.songsAfter ? read.songsAfter : songs.size();
        ASSERT_EQ(model().setlist().songs().size(), count);
        EXPECT_TRUE(model().editor().addGeneratorSong(GeneratorType::plasma, 100, false));
        EXPECT_EQ(model().setlist().songs().size(), count + 1);
    }
}

// Chooses a second project before the first has been read. The later choice must win, whichever of
// the two finishes reading first.
TEST_F(ProjectSaveLoadTest, ALoadChosenWhileAnotherIsReadTakesItsPlace) {
    TestFiles::write(path("First.json"), generatorProject(1));
    TestFiles::write(path("Second.json"), generatorProject(2));
    {
        // Holding the pool ensures that the first load is still unread when the second is chosen;
        // otherwise it could already have finished.
        HeldThreadPool held;
        answer(QStringLiteral("First.json"));
        model().loadProject(nullptr, nullptr);
        answer(QStringLiteral("Second.json"));
        model().loadProject(nullptr, nullptr);
    }
    waitForProjectLoad(model().project());
    // Both were read; the first one's arrival, whenever it comes, changes nothing.
    QThreadPool::globalInstance()->waitForDone();
    // The pool may be idle while a result is still waiting in the main thread's event queue.
    // Processing the events delivers it, so a late arrival would show in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(model().setlist().songs().size(), 2);
    EXPECT_EQ(model().project().loadedProjectName(), QStringLiteral("Second"));
    // The entire log is compared, so a line about the first project, whether loaded or refused,
    // would fail the test.
    EXPECT_EQ(logMessages(), QStringList{"Loaded project v4: Second.json (2 songs)"});
}

} // namespace
