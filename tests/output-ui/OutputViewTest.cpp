#include "output-ui/OutputView.h"
#include "OutputTesting.h"
#include "output/OutputDeckRules.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/PlayerSurface.h"
#include "support/ClipMaker.h"
#include "support/ManualClock.h"
#include "support/PipeWireDaemon.h"

#include "support/WaitUntil.h"
#include "ui/StageStyle.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr QSize smallOutput{320, 180};

struct ViewFixture : OutputFixture {
    explicit ViewFixture(int displays = 1) : OutputFixture(displays) {
        view = std::make_unique<OutputView>(videoModel, *windowManager, effectManager, nullptr,
                                            OutputWindowManager::renderActivityThreshold, clock);
        view->resize(smallOutput);
    }
    QImage picture() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    ManualClock clock;
    std::unique_ptr<OutputView> view;
};

// Whether some pixel of the row between x0 and x1 has the colour.
bool rowHas(const QImage& image, int y, int x0, int x1, const QColor& color) {
    for (int x = x0; x <= x1; ++x)
        if (isNear(image.pixel(x, y), color))
            return true;
    return false;
}

} // namespace

TEST(OutputViewTest, TheTestPatternLiesWhereItsLayoutSays) {
    ViewFixture output;
    output.windowManager->setShowTestPattern(true);
    const QImage image = output.picture();
    EXPECT_TRUE(isNear(image.pixel(1, 30), StageStyle::red)); // edge frame at the very edge
    EXPECT_TRUE(isNear(image.pixel(318, 30), StageStyle::red));
    EXPECT_TRUE(rowHas(image, 30, 14, 18, StageStyle::green)); // safe frame 5 % of the width in
    EXPECT_TRUE(rowHas(image, 30, 301, 305, StageStyle::green));
    EXPECT_TRUE(rowHas(image, 120, 31, 33, QColor(51, 51, 51))); // grid line at a tenth
    EXPECT_TRUE(isNear(image.pixel(160 + 45, 60), Qt::black));   // inside nothing
    EXPECT_TRUE(isNear(image.pixel(100, 150), Qt::black));
    bool hasCircle = false; // the centre circle crosses the vertical middle 45 above the centre
    for (int y = 43; y <= 47; ++y)
        hasCircle |= isNear(image.pixel(165, y), Qt::white, 40);
    EXPECT_TRUE(hasCircle);
}

TEST(OutputViewTest, TheTestPatternFadesInAndOutOnScreen) {
    ViewFixture output;
    output.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(output.view.get()));
    output.windowManager->setShowTestPattern(true);
    EXPECT_EQ(output.view->testPatternOpacity(), 0.0);
    ASSERT_EVENTUALLY_EQ(output.view->testPatternOpacity(), 1.0);
    EXPECT_TRUE(isNear(output.picture().pixel(1, 30), StageStyle::red));
    output.windowManager->setShowTestPattern(false);
    ASSERT_EVENTUALLY_EQ(output.view->testPatternOpacity(), 0.0);
    EXPECT_TRUE(isNear(output.picture().pixel(1, 30), Qt::black));
}

TEST(OutputViewTest, TheTestPatternFollowsTheCornerPin) {
    ViewFixture output;
    output.windowManager->setShowTestPattern(true);
    output.windowManager->setCorners({{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}});
    const QImage image = output.picture();
    // The pattern now fills the middle quarter: its red edge frame marks the corners.
    EXPECT_TRUE(rowHas(image, 70, 79, 82, StageStyle::red));
    EXPECT_TRUE(rowHas(image, 70, 237, 240, StageStyle::red));
    EXPECT_TRUE(isNear(image.pixel(40, 20), Qt::black));
    EXPECT_TRUE(isNear(image.pixel(1, 70), Qt::black));
    EXPECT_FALSE(rowHas(image, 20, 0, 319, StageStyle::red));
}

TEST(OutputViewTest, NothingPlayingAndNoIdleImageShowsBlack) {
    ViewFixture output;
    const QImage image = output.picture();
    for (const QPoint p : {QPoint(0, 0), QPoint(160, 90), QPoint(319, 179)})
        EXPECT_TRUE(isNear(image.pixel(p), Qt::black));
}

TEST(OutputViewTest, TheIdleImageIsFittedAtTheLogoOpacity) {
    ViewFixture output;
    QImage idle(100, 100, QImage::Format_RGB32);
    idle.fill(Qt::white);
    output.videoModel.stage().setFallbackImage(idle);
    const QImage image = output.picture();
    EXPECT_TRUE(isNear(image.pixel(160, 90), Qt::white)); // fitted, centred, square
    EXPECT_TRUE(isNear(image.pixel(50, 90), Qt::black));  // not stretched to the width

    output.videoModel.settings().setShowFallbackAfterFirstPlay(
        true); // held back until a first play
    EXPECT_TRUE(isNear(output.picture().pixel(160, 90), Qt::black));
    output.videoModel.stage().setHasPlayedAtLeastOnce(true);
    EXPECT_TRUE(isNear(output.picture().pixel(160, 90), Qt::white));
}

// Idle, deck A is on screen with nothing loaded: the surface rests. A player given an item with
// no change of the playback state must still wake it, or the clip would stay black. The output
// covers the second of two displays, so it shows no exit hint: the hint's fade, taken on the
// test's clock, which stands still, would wake the surface at every frame once it began.
TEST(OutputViewTest, ADeckPlayerGivenAnItemWakesTheRestingSurface) {
    ViewFixture output(2);
    ASSERT_FALSE(output.view->showsHint());
    output.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(output.view.get()));
    PlayerSurface& surface = output.view->decks()->surface();
    ASSERT_TRUE(waitUntil([&] { return !surface.isDisplayLinkRunning(); }));

    ClipMaker clips;
    output.videoModel.decks().playerA()->replaceCurrentItem(
        std::make_shared<MediaItem>(clips.make(ClipMaker::Spec().seconds(0.2))));
    // Nothing else wakes it.
    EXPECT_TRUE(waitUntil([&] { return surface.isDisplayLinkRunning(); }));
}

TEST(OutputViewTest, DecksAreVisibleAndActiveByTheirOpacityAndRole) {
    using OutputDeckRules::Inputs;
    struct Case {
        const char* what;
        Inputs inputs;
        ActiveDeck deck;
        bool isVisible;
        bool isActive;
    };
    const auto B = ActiveDeck::B;
    const auto A = ActiveDeck::A;
    const Case cases[] = {
        {"idle, nothing armed", {false, A, 1, 0, 1, {}}, B, false, false},
        {"idle, A at full opacity", {false, A, 1, 0, 1, {}}, A, true, true},
        {"idle, B is the standby", {false, A, 0, 0, 1, B}, B, false, true},
        {"playing on A", {true, A, 1, 0, 1, {}}, A, true, true},
        {"playing on A, B armed", {true, A, 1, 0, 1, B}, B, false, true},
        {"crossfade, A still above", {true, B, 0.2, 0.8, 1, {}}, A, true, true},
        {"crossfade, A at the threshold", {true, B, 0.15, 0.85, 1, {}}, A, false, false},
        {"crossfade, B starts at zero", {true, B, 1, 0, 1, {}}, B, true, true},
        {"stop fade, active deck", {true, A, 1, 0, 0.01, {}}, A, true, true},
        {"master halves the deck", {false, A, 0.25, 0, 0.5, {}}, A, false, false},
    };
    for (const Case& c : cases) {
        const auto state = OutputDeckRules::deckState(c.inputs, c.deck, 0.15);
        EXPECT_EQ(state.isVisible, c.isVisible) << c.what;
        EXPECT_EQ(state.isActive, c.isActive) << c.what;
    }
    EXPECT_DOUBLE_EQ(OutputDeckRules::deckState({false, A, 0.5, 0, 0.5, {}}, A, 0.15).opacity,
                     0.25);
}

TEST(OutputViewTest, TheExitHintShowsForFourAndAHalfSecondsThenFades) {
    ViewFixture output(1); // one display: the output covers the main display
    ExitLiveModeHint& hint = output.view->hint();
    ASSERT_TRUE(output.view->showsHint());
    ASSERT_TRUE(hint.isInserted());
    const double start = output.clock.time;
    const std::pair<double, double> timeline[] = {
        {0, 1}, {4.49, 1}, {4.9, 0.5}, {5.3, 0}, {60, 0},
    };
    for (const auto& [after, opacity] : timeline) {
        output.clock.time = start + after;
        EXPECT_NEAR(hint.opacity(), opacity, 1e-9) << after;
    }
    // Taken away and put back (the output moves off and back onto the main display): fully
    // visible again.
    output.windowManager->setSelectedScreenIndex(1);
    output.displays->setDisplays({FakeDisplayList::make(0), FakeDisplayList::make(1)});
    EXPECT_FALSE(hint.isInserted());
    output.windowManager->setSelectedScreenIndex(0);
    EXPECT_TRUE(hint.isInserted());
    EXPECT_EQ(hint.opacity(), 1);
}

TEST(OutputViewTest, TheEditorAndTheHintStayOffTheSharingOnlyOutput) {
    PipeWireDaemon daemon; // sharing alone goes live only with a share to feed
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    OutputFixture output(1);
    output.windowManager->setIsGeometryEditing(true);
    output.syphonManager.setIsEnabled(true);
    output.toggle();
    ASSERT_TRUE(output.windowManager->isSyphonOnly());
    EXPECT_FALSE(output.windowManager->outputView()->showsEditor());
    EXPECT_FALSE(output.windowManager->outputView()->showsHint());
    output.toggle();
    output.syphonManager.setIsEnabled(false);
    output.toggle();
    EXPECT_TRUE(output.windowManager->outputView()->showsEditor());
    EXPECT_TRUE(output.windowManager->outputView()->showsHint());
}

TEST(OutputViewTest, TheStopwatchCoversTheOutputWhileMeasuring) {
    ViewFixture output;
    EXPECT_FALSE(output.view->showsStopwatch());
    output.videoModel.stage().setIsLatencyMeasuring(true);
    EXPECT_TRUE(output.view->showsStopwatch());
    output.videoModel.stage().setIsLatencyMeasuring(false);
    EXPECT_FALSE(output.view->showsStopwatch());
}

TEST(OutputViewTest, ATriggerTakesTheDecksAgainOnceAndThePlayingTimeNotAtAll) {
    ViewFixture output;
    output.videoModel.editor().addGeneratorSong(GeneratorType::plasma, 60, false);
    output.videoModel.editor().addGeneratorSong(GeneratorType::spiral, 61, false);
    QCoreApplication::processEvents();
    QSignalSpy updates(output.view.get(), &OutputView::decksUpdated);

    output.videoModel.triggerNote(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(output.videoModel.state().activeDeck(), ActiveDeck::B);

    output.videoModel.triggerNote(61); // a cut from deck B to deck A
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.count(), 2);

    output.videoModel.state().setCurrentTime(12.5);
    output.videoModel.state().setDuration(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.count(), 2);
}
