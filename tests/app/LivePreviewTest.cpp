// The main window's preview while the output is live: it shows the output's own picture.
#include "ShowWithClip.h"
#include "app/MainWindow.h"
#include "detail-ui/PreviewView.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "support/SurfacePicture.h"

#include <QAction>

namespace {

constexpr int plasmaNote = 70;

// The largest of red, green and blue anywhere in the picture: 0 when it is black.
int brightest(const QImage& picture) {
    int most = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QRgb pixel = picture.pixel(x, y);
            most = std::max({most, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    return most;
}

// The program live, with a plasma generator in its setlist.
struct LivePlasmaShow : ShowWithClip {
    LivePlasmaShow() {
        model().editor().addGeneratorSong(GeneratorType::plasma, plasmaNote, true);
        app.commands().playback().toggleOutput()->trigger();
        EXPECT_TRUE(app.windowManager().isOutputVisible());
    }

    PlayerSurface& preview() {
        return app.mainWindow()->findChild<PreviewView*>()->decks()->surface();
    }
    // Plays the plasma and waits until the preview shows it. The picture always comes, but on a
    // busy machine the software driver's first frames of the kernel at the output's size take
    // long: up to 10 s at load 50.
    testing::AssertionResult playPlasma() {
        model().triggerNote(plasmaNote);
        if (waitUntil([&] { return brightest(nextComposite(preview())) > 60; }, 60000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the plasma never showed in the preview";
    }
    // Whether the preview comes to show black (the output's picture with nothing playing and no
    // idle image).
    testing::AssertionResult previewTurnsBlack() {
        int seen = 0;
        if (waitUntil([&] { return (seen = brightest(nextComposite(preview()))) < 10; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the preview still shows a picture: " << seen;
    }
};

} // namespace

// The setlist is replaced (Ctrl+O), the decks are reset or the song is stopped: the output goes
// black, and so does the preview, however the moment of the change falls between the output's
// copies for the preview.
TEST(LivePreviewTest, AfterALoadAResetOrAStopThePreviewShowsTheOutputsBlack) {
    LivePlasmaShow show;
    ScriptedFileDialogs& scripted = *show.scriptFileDialogs();
    const QUrl project = QUrl::fromLocalFile(show.clips.path(QStringLiteral("Other.json")));
    scripted.answers.push_back(project);
    show.app.commands().setlist().saveProject()->trigger();

    const std::function<void()> changes[] = {
        [&] {
            scripted.answers.push_back(project);
            show.app.commands().setlist().loadProject()->trigger();
        },
        [&] { show.model().controller().resetPlayers(); },
        [&] { show.model().stopPlayback(); },
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(show.playPlasma());
        changes[round % 3]();
        ASSERT_TRUE(waitUntil([&] { return !show.model().state().isPlaying(); }));
        EXPECT_TRUE(show.previewTurnsBlack());
    }
}
