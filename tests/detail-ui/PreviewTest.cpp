// The live preview: the decks drawn as the stage shows them, and the editor laid over them.
#include "detail-ui/PreviewView.h"
#include "output-ui/ColourClipShow.h"
#include "output-ui/OutputTesting.h"
#include "output-ui/PlayerStackView.h"
#include "output/SyphonOutputManager.h"
#include "sources/GeneratorType.h"
#include "support/PipeWireDaemon.h"

#include <QFile>
#include <QTest>
#include <QWindow>

TEST(PreviewTest, ThePreviewsPictureFollowsTheCrossfade) {
    ColourClipShow show;
    PreviewView preview(show.model, show.windowManager,
                        makeMainThreadShared<EffectManager>(show.defaults));
    preview.resize(240, 160);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    ASSERT_TRUE(show.crossfadesFromRedToBlue(preview.decks()->surface()));
}

TEST(PreviewTest, WhileLiveThePreviewShowsTheOutputsOwnPicture) {
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    // On the display, and shared only (one display, sharing on).
    for (const bool isSharedOnly : {false, true}) {
        SCOPED_TRACE(isSharedOnly ? "shared only" : "on the display");
        ColourClipShow show;
        SyphonOutputManager syphon(show.defaults, show.model.eventLog());
        syphon.setIsEnabled(isSharedOnly);
        const auto effects = makeMainThreadShared<EffectManager>(show.defaults);
        show.outputLinks = {effects, &syphon};
        show.windowManager.toggleOutput();
        ASSERT_TRUE(show.windowManager.isOutputVisible());
        ASSERT_EQ(show.windowManager.isSyphonOnly(), isSharedOnly);
        PreviewView preview(show.model, show.windowManager, effects);
        preview.resize(240, 160);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        EXPECT_TRUE(show.crossfadesFromRedToBlue(preview.decks()->surface()));
        show.windowManager.toggleOutput();
    }
}

// A trigger that fails during a stop's fade ends the fade: the preview then waits for input over
// black, with nothing of the stopped clip, whatever made the trigger fail.
TEST(PreviewTest, AfterAFailedTriggerThePreviewKeepsNoPictureOfTheStoppedClip) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    QFile spoilt(show.clips.path(QStringLiteral("spoilt.mp4")));
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
    spoilt.write("not a video");
    spoilt.close();
    model.editor().addVideoSongs(QUrl::fromLocalFile(spoilt.fileName()), 62, false);
    model.editor().addVideoSongs(QUrl::fromLocalFile(show.clips.path("gone.mp4")), 63, false);
    PreviewView preview(model, show.windowManager,
                        makeMainThreadShared<EffectManager>(show.defaults));
    preview.resize(240, 160);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    PlayerSurface& surface = preview.decks()->surface();

    for (const int note : {99, 63, 62}) { // no song, a missing file, a file that does not play
        SCOPED_TRACE(note);
        ASSERT_TRUE(show.play(60));
        ASSERT_TRUE(waitUntil([&] { return compositeCentre(surface)[0] > 200; }));
        model.stopPlayback(); // its fade stands still on the test's clock
        show.play(note);
        EXPECT_EQ(preview.inputHintText(), QStringLiteral("Ready for input…"));
        std::vector<int> seen;
        EXPECT_TRUE(waitUntil([&] { return (seen = compositeCentre(surface))[0] == 0; }))
            << seen[0] << "," << seen[1] << "," << seen[2];
    }
}

TEST(PreviewTest, ThePreviewDrawsOnlyOnScreenAndTakesTheOutputsFramesWhileLive) {
    OutputFixture output;
    PreviewView preview(output.videoModel, *output.windowManager, output.effectManager);
    PlaybackState& state = output.videoModel.state();
    state.setIsPlaying(true);
    state.setActiveDeck(ActiveDeck::A);
    state.setDeckOpacities(0.2, 0.8, 0);

    // Not on screen: nothing runs.
    for (const auto& deck : preview.deckFeed().descriptions()) {
        EXPECT_TRUE(deck.isPreview);
        EXPECT_FALSE(deck.isActive);
        EXPECT_FALSE(deck.usesCachedFramesOnly);
    }
    preview.resize(240, 160);
    preview.show();
    auto decks = preview.deckFeed().descriptions();
    EXPECT_TRUE(decks[0].isVisible && decks[0].isActive); // the playing deck
    EXPECT_TRUE(decks[1].isVisible && decks[1].isActive);
    // A deck that has faded to the threshold is no longer drawn.
    state.setDeckOpacities(0.15, 0.85, 0);
    state.setActiveDeck(ActiveDeck::B);
    decks = preview.deckFeed().descriptions();
    EXPECT_FALSE(decks[0].isVisible || decks[0].isActive);

    // Live: the preview shows the output's own picture and draws no deck of its own.
    output.toggle();
    ASSERT_TRUE(output.windowManager->isOutputVisible());
    QCoreApplication::processEvents();
    for (const auto& deck : preview.deckFeed().descriptions()) {
        EXPECT_TRUE(deck.usesCachedFramesOnly);
        EXPECT_FALSE(deck.isActive);
    }
    output.toggle();
    QCoreApplication::processEvents();
    decks = preview.deckFeed().descriptions();
    for (const auto& deck : decks)
        EXPECT_FALSE(deck.usesCachedFramesOnly);
    EXPECT_TRUE(decks[1].isActive) << "the preview draws the decks again";
}

TEST(PreviewTest, TheOverlaysSayWhatPlaysOrThatThePreviewWaits) {
    OutputFixture output;
    PreviewView preview(output.videoModel, *output.windowManager, output.effectManager);
    EXPECT_EQ(preview.inputHintText(), QStringLiteral("Ready for input…"));
    preview.setIsMidiLearnArmed(true);
    EXPECT_EQ(preview.inputHintText(), QStringLiteral("Learning… play a note"));
    EXPECT_FALSE(preview.showsPlaybackOverlay());

    output.videoModel.state().setIsPlaying(true);
    EXPECT_TRUE(preview.inputHintText().isEmpty());
    EXPECT_TRUE(preview.showsPlaybackOverlay());
    output.videoModel.state().setIsPlaying(false);
    QImage idle(16, 9, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    output.videoModel.stage().setFallbackImage(idle);
    EXPECT_TRUE(preview.inputHintText().isEmpty());
}

TEST(PreviewTest, AGeneratorsCaptionCountsFromItsStartAndHasNoLength) {
    ColourClipShow show;
    PreviewView preview(show.model, show.windowManager,
                        makeMainThreadShared<EffectManager>(show.defaults));
    PlaybackState& state = show.model.state();
    show.model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return state.duration() > 5 && state.currentTime() > 0.2; }));
    EXPECT_TRUE(preview.timeText().endsWith(QStringLiteral(" / 00:10")));

    show.model.editor().addGeneratorSong(GeneratorType::plasma, 62, false);
    show.model.triggerNote(62);
    EXPECT_EQ(state.duration(), 0.0);
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00"));
    show.clock.time = show.clock.time + 4.2;
    show.model.playbackClock().tick();
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:04"));

    // Another generator back on the clip's deck while the clip still runs there (its crossfade
    // is not over): the clip's player no longer writes its time and length.
    show.model.editor().addGeneratorSong(GeneratorType::spiral, 63, false);
    show.model.triggerNote(63);
    QTest::qWait(600);
    EXPECT_EQ(state.duration(), 0.0);
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00"));
}

TEST(PreviewTest, DraggingACornerOfTheMiniEditorMovesTheOutputsCornerPin) {
    OutputFixture output;
    output.toggle();
    ASSERT_TRUE(output.windowManager->isOutputVisible());
    output.windowManager->setIsGeometryEditing(true);
    PreviewView preview(output.videoModel, *output.windowManager, output.effectManager);
    preview.resize(336, 205); // a 320 × 180 picture inside the frame's margins
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    PlayerStackView* decks = preview.decks();
    ASSERT_EQ(decks->size(), QSize(320, 180));
    QWindow* surface = &decks->surface();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface));

    // The top-left handle, dragged by a quarter of the picture.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(surface, QPoint(40, 30));
    QTest::mouseMove(surface, QPoint(80, 45));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(80, 45));
    EXPECT_EQ(output.windowManager->corners().tl, QPointF(0.25, 0.25));

    // The editor's confirm button closes it.
    const QPointF confirm = preview.editor().confirmButtonRect(QSizeF(320, 180)).center();
    QTest::mouseClick(surface, Qt::LeftButton, {}, confirm.toPoint());
    EXPECT_FALSE(output.windowManager->isGeometryEditing());
}
