#include "SidebarModelFixture.h"
#include "playback/ProjectFile.h"
#include "setlist-ui/QuickAddForm.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/SetlistSelection.h"

#include <QUndoStack>

#include <functional>

// A project holds at most ProjectFile::mostSongs songs, and a setlist with more could be saved
// but never loaded again. So every path that adds songs stops at the limit, and each song left
// out is named in the event log with the words of the load's refusal.
class SongLimitTest : public SidebarModelFixture {
protected:
    // The setlist one song short of the limit: video songs named "song0.mp4", "song1.mp4", …,
    // the first two on the notes 1 and 2, the others on 0, so that Quick Add's notes are free.
    void fillToOneShortOfTheLimit() {
        QList<Song> songs;
        for (qsizetype i = 0; i < ProjectFile::mostSongs - 1; ++i) {
            Song song;
            song.note = i < 2 ? int(i) + 1 : 0;
            song.url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("song%1.mp4").arg(i)));
            songs.append(song);
        }
        model.setlist().setSongs(songs);
    }

    QUndoStack undoStack;
    SetlistSelection selection;
    SetlistEditCommands commands{model, selection, &undoStack};
    QuickAddForm form{model.setlist(), model.editor(), commands, model.eventLog(), *dialogs};
};

TEST_F(SongLimitTest, EveryPathThatAddsSongsStopsAtTheLimitAndNamesEachSongLeftOut) {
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
        {"three dropped files", [&] { form.addDroppedVideos({c, a, b}); },
         {"Not added: b.mp4" + full, "Not added: c.mp4" + full}},
        {"an undone delete of two songs, the setlist refilled but for one",
         [&] {
             form.addGenerator(GeneratorType::spiral);
             const QList<Song>& songs = model.setlist().songs();
             commands.deleteSongs({songs.at(0).id, songs.at(1).id});
             model.editor().addGeneratorSong(GeneratorType::plasma, 3, false);
             undoStack.undo();
         },
         {"Not restored: song1.mp4" + full}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        fillToOneShortOfTheLimit();
        const qsizetype linesBefore = model.eventLog().logHistory().size();

        path.addPastTheLimit();
        EXPECT_EQ(model.setlist().songs().size(), ProjectFile::mostSongs);
        const auto& history = model.eventLog().logHistory();
        QStringList refusals;
        for (qsizetype i = history.size() - linesBefore - 1; i >= 0; --i) {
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
        EXPECT_EQ(undoStack.count(), 0);
    }
}
