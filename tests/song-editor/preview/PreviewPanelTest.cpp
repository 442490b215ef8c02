/*
 * Drives the editor's preview column, its overview strip, the waveform band and the column's
 * divider as real widgets, with simulated mouse input. The first tests build the column alone
 * through show(), which opens a song and puts the panel on its view model; the last two build a
 * timeline canvas and a whole editor view themselves. Actions go in through the mouse or the
 * model, and the result is read from the other side, so the tests cover the link between the two.
 * Widgets are shown and exposed before their visibility is checked.
 */
#include "../EditorFixture.h"

#include "audio/WaveformProvider.h"
#include "output-ui/PlayerStackView.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/preview/ChoreographyPreviewPanel.h"
#include "song-editor/preview/PreviewDivider.h"
#include "song-editor/preview/TimelineMinimapView.h"
#include "song-editor/timeline/AudioWaveformView.h"
#include "song-editor/timeline/TimelineCanvasView.h"
#include "song-editor/timeline/TimelineStrip.h"
#include "sources/OverlayManager.h"
#include "support/ClipMaker.h"
#include "support/FakeCameraBackend.h"
#include "support/WaitUntil.h"
#include "ui/SymbolIcon.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// The preview column of a generator song (its preview draws the generator), 280 points wide.
class PreviewPanel : public EditorFixture {
protected:
    // Replaces the model and the panel, so a test may call it again for a fresh column. Without
    // the overlays argument the panel gets a null provider.
    void show(std::optional<Choreography> choreography,
              std::shared_ptr<OverlayCompositeProvider> overlays = nullptr) {
        model = open(generatorSong(std::move(choreography)));
        panel = std::make_unique<ChoreographyPreviewPanel>(*model, std::move(overlays));
        panel->resize(280, 500);
        // isVisible() is true for a child widget only once its window is shown, so the checks on
        // the panel's parts depend on this.
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Reads the symbol's name from a property of the button, which spares the tests from comparing
    // icon pixels.
    QString collapseSymbol() const {
        return panel->collapseButton()->property(SymbolIcon::symbolNameProperty).toString();
    }

    // Declared before the panel that is built on it: members are destroyed in reverse order, so
    // the panel goes first.
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<ChoreographyPreviewPanel> panel;
};

TEST_F(PreviewPanel, TheChevronCollapsesAndOpensTheColumnAndItsPicture) {
    show(choreographyOf({makeEvent(QStringLiteral("invert"))}));
    ASSERT_TRUE(model->transport().previewTextureSource());
    ASSERT_TRUE(panel->preview());
    // The column's 280 points less 8 for the insets leave 272, and 272 × 9 / 16 = 153.
    EXPECT_EQ(panel->preview()->width(), 272);
    EXPECT_EQ(panel->preview()->height(), 153) << "16:9 within the insets";
    EXPECT_EQ(collapseSymbol(), QStringLiteral("chevron.right"));
    EXPECT_EQ(panel->collapseButton()->toolTip(), QStringLiteral("Collapse preview"));
    EXPECT_TRUE(panel->minimap()->isVisible());

    // The click must reach the model as well as the widgets: the model's flag changes, preview()
    // becomes null and the chevron turns round. The button itself stays, as the way back.
    QTest::mouseClick(panel->collapseButton(), Qt::LeftButton);
    EXPECT_FALSE(model->isVideoPreviewVisible());
    EXPECT_FALSE(panel->preview()) << "the renderer goes with the picture";
    EXPECT_FALSE(panel->minimap()->isVisible());
    EXPECT_EQ(collapseSymbol(), QStringLiteral("chevron.left"));
    EXPECT_EQ(panel->collapseButton()->toolTip(), QStringLiteral("Show preview"));

    QTest::mouseClick(panel->collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(model->isVideoPreviewVisible());
    EXPECT_TRUE(panel->preview());
}

TEST_F(PreviewPanel, TheOverviewShowsOnlyWhileTheChoreographyHasEvents) {
    show(std::nullopt);
    EXPECT_FALSE(panel->overviewCaption()->isVisible());
    EXPECT_FALSE(panel->minimap()->isVisible());
    // The event is added through the model alone, and no refresh is called on the panel. The panel
    // has to notice the change itself, starting from a song without a choreography.
    model->editing().addEvent(QStringLiteral("invert"));
    EXPECT_TRUE(panel->overviewCaption()->isVisible());
    EXPECT_EQ(panel->overviewCaption()->text(), QStringLiteral("OVERVIEW"));
}

// Camera events show nothing on a machine without a camera: the column says so under the
// picture, and only while the choreography has one.
TEST_F(PreviewPanel, WithoutACameraTheColumnSaysCameraEventsShowNothing) {
    for (const bool hasCamera : {false, true}) {
        SCOPED_TRACE(hasCamera ? "a camera" : "no camera");
        auto backend = std::make_unique<FakeCameraBackend>();
        // The device list has to be filled here, because the next statement moves the backend into
        // the overlay manager.
        if (hasCamera)
            backend->devices = {{QStringLiteral("cam-0"), QStringLiteral("Built-in")}};
        show(std::nullopt, std::make_shared<OverlayManager>(defaults.store, std::move(backend)));
        // Without a camera the note is still hidden at this point; it takes a camera event to
        // bring it up.
        EXPECT_FALSE(panel->noCameraNote()->isVisible());
        model->editing().addEvent(QStringLiteral("camera"));
        EXPECT_EQ(panel->noCameraNote()->isVisible(), !hasCamera);
    }
}

TEST_F(PreviewPanel, PressingAndDraggingInTheOverviewMovesThePlayhead) {
    show(choreographyOf({makeEvent(QStringLiteral("invert"))}));
    TimelineMinimapView* minimap = panel->minimap();
    // The strip lies inside the widget, so a press position is counted from strip.left() and not
    // from 0.
    const QRectF strip = minimap->strip();
    ASSERT_GT(strip.width(), 0);
    const double duration = model->media().songDuration();
    ASSERT_GT(duration, 0);

    const int y = minimap->height() / 2;
    QTest::mousePress(minimap, Qt::LeftButton, {},
                      QPoint(int(strip.left() + strip.width() / 4), y));
    // The press position is cut to whole points, so the time may be off by up to one point's
    // worth, duration / strip width.
    EXPECT_NEAR(model->transport().playheadPosition(), duration / 4, duration / strip.width());
    // The button is still down, so moves beyond the strip go on scrubbing, and the time is held at
    // the song's ends.
    QTest::mouseMove(minimap, QPoint(minimap->width() + 50, y));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), duration)
        << "past the end: the song's end";
    QTest::mouseMove(minimap, QPoint(0, y));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), 0) << "before the start: 0";
    QTest::mouseRelease(minimap, Qt::LeftButton, {}, QPoint(0, y));
}

TEST_F(PreviewPanel, TheWaveformBandShowsOnlyWhileThereAreBuckets) {
    model = open(generatorSong());
    TimelineCanvasView silent(*model);
    silent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&silent));
    EXPECT_FALSE(silent.waveform()->isVisible()) << "a generator song has no sound";

    ClipMaker clips;
    Song song;
    song.name = QStringLiteral("Clip");
    song.url = QUrl::fromLocalFile(clips.make(ClipMaker::Spec().seconds(2.5).tone()));
    // Kept apart from the fixture's model, which the first canvas still uses until the test ends.
    const auto editor = open(song);
    TimelineCanvasView canvas(*editor);
    canvas.resize(800, 400);
    canvas.show();
    // The samples arrive some time after the song is opened, so the band is waited for. The checks
    // below need them to be there.
    ASSERT_TRUE(waitUntil([&] { return canvas.waveform()->isVisible(); }));
    EXPECT_FALSE(editor->media().waveformProvider().samples().empty());
    // The picture strip and the waveform share a fixed 72 points of height.
    EXPECT_EQ(canvas.strip()->height() + canvas.waveform()->height(), 72);
    EXPECT_NEAR(canvas.waveform()->totalWidth(),
                editor->media().songDuration() * editor->viewport().zoomLevel(), 1e-9);
}

TEST_F(PreviewPanel, TheDividerWidensTheColumnWithinItsLimitsAndCollapsingNarrowsIt) {
    model = open(generatorSong());
    SongEditorView view(*model, nullptr);
    view.resize(1400, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ChoreographyPreviewPanel* column = view.previewPanel();
    PreviewDivider* divider = view.previewDivider();
    ASSERT_TRUE(column->isVisible());
    EXPECT_EQ(column->width(), 280);
    EXPECT_EQ(divider->width(), 5);

    // Presses near the middle of the 5-point divider and moves in two steps. The column lies to
    // the right of the divider, so a negative distance widens it.
    const auto dragDivider = [&](int by) {
        const QPoint start(2, divider->height() / 2);
        QTest::mousePress(divider, Qt::LeftButton, {}, start);
        QTest::mouseMove(divider, start + QPoint(by / 2, 0));
        QTest::mouseMove(divider, start + QPoint(by, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, start + QPoint(by, 0));
    };
    dragDivider(-100);
    EXPECT_EQ(view.previewWidth(), 380) << "dragging left widens";
    // 380 + 500 = 880 is held at the upper limit of 600; the next drag asks for 600 - 700 = -100
    // and gets the lower limit of 200.
    dragDivider(-500);
    EXPECT_EQ(view.previewWidth(), 600);
    dragDivider(700);
    EXPECT_EQ(view.previewWidth(), 200);
    EXPECT_EQ(column->width(), 200);

    QTest::mouseClick(column->collapseButton(), Qt::LeftButton);
    // The width changes over several frames, so it is polled rather than read once after the
    // click.
    EXPECT_TRUE(waitUntil([&] { return column->width() == 32; })) << "animated to the strip";
    EXPECT_EQ(divider->width(), 1);
    QTest::mouseClick(column->collapseButton(), Qt::LeftButton);
    // Opening again restores the dragged width of 200, not the initial 280.
    EXPECT_TRUE(waitUntil([&] { return column->width() == 200; }));
}

} // namespace
