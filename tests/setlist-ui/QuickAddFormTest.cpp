/*
 * Drives the Quick Add form against a real setlist model with scripted dialogs, and checks the
 * songs it adds, the field texts and errors it leaves, the event log and the undo history. An add
 * reads the note and stop fields, refuses or appends a song through the edit commands, and then
 * moves the note field to the next free note, so one add sets the starting point of the next.
 * Tests that run several cases on one form therefore reset the setlist, and where needed the
 * fields, before each case.
 */
#include "setlist-ui/QuickAddForm.h"
#include "SidebarModelFixture.h"
#include "playback/ProjectFile.h"
#include "setlist-ui/NoteRules.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/SetlistSelection.h"
#include "support/ProjectLoading.h"

#include <QUndoStack>

#include <functional>

class QuickAddFormTest : public SidebarModelFixture {
protected:
    QList<int> notes() const {
        QList<int> notes;
        for (const Song& song : model.setlist().songs())
            notes.append(song.note);
        return notes;
    }
    // Replaces the whole setlist without going through the edit commands, so no undo step is made.
    // The songs get a note but no video or generator.
    void setNotes(const QList<int>& used) {
        QList<Song> songs;
        for (int note : used) {
            Song song;
            song.note = note;
            songs.append(song);
        }
        model.setlist().setSongs(songs);
    }
    // The setlist one song short of the most a project may hold: video songs named "song0.mp4",
    // "song1.mp4", …, the first two on the notes 1 and 2, the others on 0, so that Quick Add's
    // notes are free.
    void fillToOneShortOfTheSongLimit() {
        QList<Song> songs;
        for (qsizetype i = 0; i < ProjectFile::mostSongs - 1; ++i) {
            Song song;
            song.note = i < 2 ? int(i) + 1 : 0;
            song.url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("song%1.mp4").arg(i)));
            songs.append(song);
        }
        model.setlist().setSongs(songs);
    }

    // The declaration order matters: commands is built from the selection and the undo stack, and
    // form from commands. Members are constructed from top to bottom and destroyed in reverse, so
    // each one outlives those that refer to it.
    QUndoStack undoStack;
    SetlistSelection selection;
    SetlistEditCommands commands{model, selection, &undoStack};
    QuickAddForm form{model.setlist(), model.editor(), commands, model.eventLog(), *dialogs};
};

TEST_F(QuickAddFormTest, TheFirstVideoTakesTheInitialFieldsAndMovesTheNoteOn) {
    // One scripted answer serves the first pick only; the second pick below finds none left and
    // counts as cancelled.
    dialogs->fileListAnswers.push_back({makeVideo(QStringLiteral("a.mp4"))});
    form.pickVideoFiles();
    ASSERT_EQ(model.setlist().songs().size(), 1);
    const Song& song = model.setlist().songs().first();
    EXPECT_EQ(song.note, 60);
    EXPECT_TRUE(song.isLooping);
    EXPECT_FALSE(song.stopNote);
    EXPECT_EQ(form.noteText(), QStringLiteral("61"));
    EXPECT_EQ(dialogs->questions.last().kind, QStringLiteral("open files"));

    form.pickVideoFiles(); // cancelled: nothing
    EXPECT_EQ(model.setlist().songs().size(), 1);
}

TEST_F(QuickAddFormTest, SeriesOfAddsTakeTheFreeNotesWithTheSameStopAndMode) {
    // With 61 and 63 taken, the field starts on 60, then skips to 62 and to 64, and ends on 65.
    setNotes({61, 63});
    form.setStopNoteText(QStringLiteral(" 12\n"));
    form.setLoopingSelected(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form.addGenerator(GeneratorType::plasma));
    EXPECT_EQ(notes(), (QList<int>{61, 63, 60, 62, 64}));
    // The first two songs are the ones set up above, without the form's stop note and mode.
    for (const Song& song : model.setlist().songs().mid(2)) {
        EXPECT_EQ(song.stopNote, 12);
        EXPECT_FALSE(song.isLooping);
    }
    EXPECT_EQ(form.noteText(), QStringLiteral("65"));
}

TEST_F(QuickAddFormTest, TheNoteFieldIsReadAsTypedAndMustBeAFreeMidiNote) {
    struct Case {
        const char* text;
        std::optional<int> added; // none: refused
        QString error;
        const char* nextText;
    };
    // Text that is no number falls back to 60, and so does " 64": unlike the stop field, this one
    // does not drop outer spaces. A number outside 0 to 127 is refused rather than replaced, and a
    // refused text stays in the field for correction.
    const QList<Case> cases{
        {"abc", 60, {}, "61"},
        {"", 60, {}, "61"},
        {"+", 60, {}, "61"},
        {" 64", 60, {}, "61"},
        {"007", 7, {}, "8"},
        {"+5", 5, {}, "6"},
        {"127", 127, {}, "0"}, // then the lowest free note from 0
        {"200", std::nullopt, NoteRules::invalidNote, "200"},
        {"-5", std::nullopt, NoteRules::invalidNote, "-5"},
        {"10", std::nullopt, NoteRules::noteInUse, "10"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // Back to the single song on 10 for each row; otherwise the first row's song on 60 would
        // make the second row's fallback fail as taken.
        setNotes({10});
        form.setNoteText(QString::fromUtf8(row.text));
        EXPECT_EQ(form.addGenerator(GeneratorType::voronoi), row.added.has_value());
        EXPECT_EQ(notes().size(), row.added ? 2 : 1);
        if (row.added) {
            EXPECT_EQ(notes().last(), *row.added);
        }
        EXPECT_EQ(form.noteError(), row.error);
        EXPECT_EQ(form.noteText(), QLatin1String(row.nextText));
    }
    form.setNoteText(QStringLiteral("11")); // typing takes the refusal back
    EXPECT_TRUE(form.noteError().isEmpty());
}

TEST_F(QuickAddFormTest, TheStopFieldGivesAStopNoteOnlyForAMidiNote) {
    struct Case {
        const char* text;
        bool isAdded;
        std::optional<int> stopNote;
    };
    // Text that is no number means no stop note and does not hinder the add, but a number out of
    // range, such as 128, refuses the whole song and sets the error.
    const QList<Case> cases{
        {"", true, std::nullopt},     {"x12", true, std::nullopt},
        {"\t12 ", true, 12},          {"60", true, 60}, // its own note stops it
        {"128", false, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // Emptied so that the 60 typed next is free in each row.
        model.setlist().setSongs({});
        form.setNoteText(QStringLiteral("60"));
        form.setStopNoteText(QString::fromUtf8(row.text));
        EXPECT_EQ(form.addGenerator(GeneratorType::spiral), row.isAdded);
        if (row.isAdded) {
            EXPECT_EQ(model.setlist().songs().last().stopNote, row.stopNote);
        }
        EXPECT_EQ(form.stopNoteError().isEmpty(), row.isAdded);
    }
}

TEST_F(QuickAddFormTest, NextFreeNoteLooksUpwardsThenFromZero) {
    struct Case {
        int note;
        QList<int> used;
        int expected;
    };
    QList<int> all;
    for (int note = 0; note <= 127; ++note)
        all.append(note);
    // The search starts one above the given note and wraps to 0 after 127. From 126 with 127 and 0
    // taken it gives 1. A start beyond the range wraps too: 200 begins at 0, which is taken, and
    // gives 1. With no note free the result is 127, so a caller cannot take the result as proof
    // that the note is free.
    const QList<Case> cases{
        {60, {}, 61},  {60, {61, 62}, 63}, {126, {127, 0}, 1}, {127, {}, 0},
        {200, {0}, 1}, {-5, {}, 0},        {10, all, 127},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        setNotes(row.used);
        EXPECT_EQ(QuickAddForm::nextFreeNote(row.note, model.setlist().songs()), row.expected);
    }
}

TEST_F(QuickAddFormTest, TheStepperClampsAndLearnTakesOnlyMidiNotes) {
    // A step from text that is no number counts from 60, hence 61.
    form.setNoteText(QStringLiteral("letters"));
    form.stepNote(+1);
    EXPECT_EQ(form.noteText(), QStringLiteral("61"));
    form.setNoteText(QStringLiteral("127"));
    form.stepNote(+1);
    EXPECT_EQ(form.noteText(), QStringLiteral("127"));
    // -40 less 1 is -41, which the clamp brings to 0.
    form.setNoteText(QStringLiteral("-40"));
    form.stepNote(-1);
    EXPECT_EQ(form.noteText(), QStringLiteral("0"));

    form.takeLearnedNote(36);
    EXPECT_EQ(form.noteText(), QStringLiteral("36"));
    form.takeLearnedNote(300); // from outside: out of range, ignored
    EXPECT_EQ(form.noteText(), QStringLiteral("36"));
}

TEST_F(QuickAddFormTest, DroppedFilesAreAddedByNameAndTheRestIsLogged) {
    const QUrl c = makeVideo(QStringLiteral("C.mp4"));
    const QUrl a = makeVideo(QStringLiteral("a.mov"));
    const QUrl b = makeVideo(QStringLiteral("b.avi"));
    const QUrl text = makeVideo(QStringLiteral("notes.txt"));
    QList<AddedVideo> added;
    // Adds up over all emissions, so a file announced twice would break the size check below.
    QObject::connect(&form, &QuickAddForm::videosAdded,
                     [&](const QList<AddedVideo>& videos) { added += videos; });
    form.addDroppedVideos({b, text, a, QUrl(QStringLiteral("https://example.org/x.mp4")), c});

    QStringList files;
    for (const Song& song : model.setlist().songs())
        files.append(song.url.fileName());
    // Sorted by name with capitals first, not in the order dropped, and the notes are handed out
    // in that sorted order.
    EXPECT_EQ(files, (QStringList{"C.mp4", "a.mov", "b.avi"}));
    EXPECT_EQ(notes(), (QList<int>{60, 61, 62}));
    const QStringList log = logMessages();
    EXPECT_EQ(log.filter(QStringLiteral("Skipped")).size(), 2);
    EXPECT_TRUE(log.filter(QStringLiteral("notes.txt")).size() == 1);
    // The files that became songs are told once, with their new songs.
    ASSERT_EQ(added.size(), 3);
    for (qsizetype i = 0; i < added.size(); ++i) {
        EXPECT_EQ(added[i].url, model.setlist().songs()[i].url);
        EXPECT_EQ(added[i].songID, model.setlist().songs()[i].id);
    }
}

TEST_F(QuickAddFormTest, AFileWhoseNoteIsRefusedLeavesItAndTheFollowingOnesOut) {
    setNotes({60});
    form.setNoteText(QStringLiteral("abc")); // 60, taken
    bool isAnyAdded = false;
    QObject::connect(&form, &QuickAddForm::videosAdded, [&] { isAnyAdded = true; });
    // The first refusal ends the series, yet both files are logged as not added. The field does
    // not move on to the free 61 by itself.
    form.addDroppedVideos({makeVideo(QStringLiteral("a.mp4")), makeVideo(QStringLiteral("b.mp4"))});
    EXPECT_EQ(model.setlist().songs().size(), 1);
    EXPECT_EQ(logMessages().filter(QStringLiteral("Not added")).size(), 2);
    EXPECT_EQ(form.noteError(), NoteRules::noteInUse);
    EXPECT_FALSE(isAnyAdded);
}

// The field is on 60; a project whose songs take 60 and 61 is loaded: the next add must not be
// refused for a note the performer never chose.
TEST_F(QuickAddFormTest, ALoadedProjectThatTakesTheFieldsNoteMovesItToTheNextFreeNote) {
    setNotes({60, 61, 63});
    // setNotes leaves the songs without a source, so each one is given a generator before the
    // project is saved.
    for (const Song& song : model.setlist().songs())
        model.editor().changeSongSource(song.id, {SongSourceChange::BuiltInGenerator{}});
    const QUrl project = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show.json")));
    dialogs->answers = {project};
    model.saveProject(nullptr, nullptr);
    // Emptied so that the notes checked after the load can only come from the file.
    model.setlist().setSongs({});
    form.setNoteText(QStringLiteral("60"));

    dialogs->answers = {project};
    model.loadProject(nullptr, nullptr);
    // The load is not finished when loadProject returns, so the setlist is read only after this
    // wait.
    waitForProjectLoad(model.project());
    ASSERT_EQ(notes(), (QList<int>{60, 61, 63}));
    EXPECT_EQ(form.noteText(), QStringLiteral("62"));
    EXPECT_TRUE(form.addGenerator(GeneratorType::plasma));

    // 7 is not among the loaded notes, so the text is not even rewritten as "7".
    form.setNoteText(QStringLiteral("007")); // a free note stays as typed
    dialogs->answers = {project};
    model.loadProject(nullptr, nullptr);
    waitForProjectLoad(model.project());
    EXPECT_EQ(form.noteText(), QStringLiteral("007"));
}

TEST_F(QuickAddFormTest, EachChoiceThatAddsIsOneUndoStepThatTakesItsSongsOut) {
    setNotes({1});
    dialogs->fileListAnswers.push_back(
        {makeVideo(QStringLiteral("a.mp4")), makeVideo(QStringLiteral("b.mp4"))});
    form.pickVideoFiles();
    EXPECT_TRUE(form.addISFShader(QStringLiteral("Glow.fs")));
    ASSERT_EQ(notes(), (QList<int>{1, 60, 61, 62}));
    EXPECT_EQ(model.setlist().songs().last().isfShaderName, QStringLiteral("Glow.fs"));
    // The two picked files share one step and the shader makes the second. Index 0 is the oldest
    // step, hence the plural text there.
    ASSERT_EQ(undoStack.count(), 2);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Add Song"));
    EXPECT_EQ(undoStack.text(0), QStringLiteral("Add Songs"));

    // Selects one song from each step. Undoing the shader drops only its id from the selection;
    // undoing the files then drops the other.
    selection.setIDs({model.setlist().songs().at(1).id, model.setlist().songs().at(3).id});
    undoStack.undo();
    EXPECT_EQ(notes(), (QList<int>{1, 60, 61}));
    EXPECT_EQ(selection.ids(), QSet{model.setlist().songs().at(1).id});
    undoStack.undo();
    EXPECT_EQ(notes(), QList<int>{1});
    EXPECT_EQ(selection.count(), 0);

    form.setNoteText(QStringLiteral("1")); // refused: no step
    EXPECT_FALSE(form.addCustomGenerator(QStringLiteral("aurora")));
    // QUndoStack counts undone commands that can still be redone, so 0 shows that the undone adds
    // have left the stack, besides the refused one adding no step.
    EXPECT_EQ(undoStack.count(), 0);
}

// A project holds at most ProjectFile::mostSongs songs, and a setlist with more could be saved
// but never loaded again. So every path that adds songs (Quick Add's, and an undone delete) stops
// at the limit, and each song left out is named in the event log with the words of the load's
// refusal.
TEST_F(QuickAddFormTest, EveryPathThatAddsSongsStopsAtTheSongLimitAndNamesEachSongLeftOut) {
    const QString full = QStringLiteral(" — the setlist has 4096 songs; a project may have at "
                                        "most 4096 (32 for each of the 128 notes)");
    const QUrl a = makeVideo(QStringLiteral("a.mp4"));
    const QUrl b = makeVideo(QStringLiteral("b.mp4"));
    const QUrl c = makeVideo(QStringLiteral("c.mp4"));
    SetlistMenuEntry voronoi;
    voronoi.kind = SetlistMenuEntry::Kind::builtInGenerator;
    voronoi.generator = GeneratorType::voronoi;
    struct Path {
        const char* name;
        std::function<void()> addPastTheLimit;
        QStringList refusals;
    };
    // Each path has room for exactly one more song, so the first fits and the rest are refused. A
    // generator song is refused under its generator's name and a video under its file name; the
    // custom kernel and the shader go by the place they would have had, 4096 + 1. Dropped files
    // are sorted first, so a.mp4 gets the last place although c.mp4 leads the drop.
    const Path paths[] = {
        {"Quick Add: a built-in generator, twice",
         [&] {
             form.addGenerator(GeneratorType::plasma);
             form.addGenerator(GeneratorType::plasma);
         },
         {"Not added: Plasma" + full}},
        {"Quick Add: a custom kernel, twice",
         [&] {
             form.addCustomGenerator(QStringLiteral("warp"));
             form.addCustomGenerator(QStringLiteral("warp"));
         },
         {"Not added: Track 4097" + full}},
        {"Quick Add: an ISF shader, twice",
         [&] {
             form.addISFShader(QStringLiteral("Glow.fs"));
             form.addISFShader(QStringLiteral("Glow.fs"));
         },
         {"Not added: Track 4097" + full}},
        {"the Add menu's entry, twice",
         [&] {
             form.choose(voronoi);
             form.choose(voronoi);
         },
         {"Not added: Voronoi" + full}},
        {"Video Files… with three files",
         [&] {
             dialogs->fileListAnswers.push_back({a, b, c});
             form.pickVideoFiles();
         },
         {"Not added: b.mp4" + full, "Not added: c.mp4" + full}},
        {"three dropped files",
         [&] {
             form.addDroppedVideos({c, a, b});
         },
         {"Not added: b.mp4" + full, "Not added: c.mp4" + full}},
        {"an undone delete of two songs, the setlist refilled but for one",
         [&] {
             // The count goes from 4095 to 4096 with this add, to 4094 with the delete and to 4095
             // with the editor's add, which makes no undo step. Undoing the delete then has room
             // for song0.mp4 only.
             form.addGenerator(GeneratorType::spiral);
             const QList<Song>& songs = model.setlist().songs();
             // Both ids are read before the call, since songs refers to the live list that the
             // delete changes.
             commands.deleteSongs({songs.at(0).id, songs.at(1).id});
             model.editor().addGeneratorSong(GeneratorType::plasma, 3, false);
             undoStack.undo();
         },
         {"Not restored: song1.mp4" + full}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        fillToOneShortOfTheSongLimit();
        const qsizetype linesBefore = model.eventLog().logHistory().size();

        path.addPastTheLimit();
        EXPECT_EQ(model.setlist().songs().size(), ProjectFile::mostSongs);
        const auto& history = model.eventLog().logHistory();
        QStringList refusals;
        // The history has its newest line first. With 10 lines before and 12 now, the new ones are
        // at 1 and 0, and walking down from 1 gives them in the order they were logged.
        for (qsizetype i = history.size() - linesBefore - 1; i >= 0; --i) {
            // The prefix takes in both "Not added" and "Not restored" and passes over other lines
            // logged on the way.
            if (history.at(i).message.startsWith(QStringLiteral("Not "))) {
                refusals.append(history.at(i).message);
                EXPECT_TRUE(history.at(i).isError);
            }
        }
        EXPECT_EQ(refusals, path.refusals);
        // The history holds the step of the song added first, and taking it back takes only
        // that song out.
        ASSERT_EQ(undoStack.count(), 1);
        undoStack.undo();
        EXPECT_EQ(model.setlist().songs().size(), ProjectFile::mostSongs - 1);
        // Leaves the stack empty for the next path, whose count of 1 depends on it.
        EXPECT_EQ(undoStack.count(), 0);
    }
}
