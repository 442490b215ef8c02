/*
 * Sends mouse and wheel events to the widgets of a shown editor view and checks what reaches the
 * model behind them: event times, undo steps, selection, playhead, zoom and scroll offset. Other
 * tests go the opposite way, changing the model and comparing the pixels or block rectangles the
 * track area then shows. Positions are plain arithmetic on the zoom, x = seconds * 80 at the
 * default, so a change of the default zoom or of the row layout moves nearly every number here.
 */
#include "../EditorFixture.h"

#include "song-editor/SongEditorToolbar.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/timeline/TimelineCanvasView.h"
#include "song-editor/timeline/TimelineStrip.h"
#include "song-editor/timeline/TimelineTrackArea.h"
#include "song-editor/timeline/TrackHeaderColumn.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The editor's views on a generator song with one invert event from 1 s to 3 s, shown at the
// default zoom of 80 points per second. The event's block spans x 80…240 and y 25…67 of the
// track area (below the COLOR header).
class TimelineInteraction : public EditorFixture {
protected:
    // The view is built on the model, so the model is opened first; the track area exists only
    // once the view does.
    void SetUp() override {
        event = makeEvent(QStringLiteral("invert"), 1, 2);
        model = open(generatorSong(choreographyOf({event})));
        view = std::make_unique<SongEditorView>(*model, nullptr);
        view->resize(1200, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        area = view->canvas()->trackArea();
    }

    // Reads the event from the document anew at each call, so it shows the result of an edit. The
    // choreography must not be empty, and the event under test must stay its first.
    const ChoreographyEvent& current() const {
        return model->document().choreography().events.first();
    }

    // A press at `from`, the pointer moved there in steps, and a release at `to`.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        // Dividing a QPoint rounds to whole points, so three steps may miss the target slightly;
        // the last move goes to `to` itself.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            QTest::mouseMove(area, from + step * i);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    }

    // The event as it was at the start. Edits do not touch this copy: it serves for its id and for
    // putting the choreography back.
    ChoreographyEvent event;
    std::unique_ptr<SongEditorViewModel> model;
    std::unique_ptr<SongEditorView> view;
    // Belongs to the view and is valid only as long as the view is.
    TimelineTrackArea* area = nullptr;
};

TEST_F(TimelineInteraction, BlockLiesWhereItsEventIs) {
    EXPECT_EQ(area->blockRect(current()), QRectF(80, 25, 160, 42));
    EXPECT_EQ(area->eventAt(QPointF(100, 40))->id, event.id);
    EXPECT_EQ(area->eventAt(QPointF(250, 40)), nullptr);
}

TEST_F(TimelineInteraction, BodyDragMakesOneMoveAtTheDrop) {
    QSignalSpy edits(&model->document(), &ChoreographyDocument::choreographyChanged);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(160, 45));
    // 80 points are one second, so the block is drawn at 80 + 80 = 160 while the document still
    // says 1 s. The drop at 320 makes it 160 points in all: 1 s + 2 s = 3 s.
    QTest::mouseMove(area, QPoint(240, 45));
    EXPECT_EQ(edits.count(), 0) << "the block only shows where it goes while dragged";
    EXPECT_EQ(area->blockRect(current()).left(), 160);
    QTest::mouseMove(area, QPoint(320, 45));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(320, 45));

    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(model->document().history().undoCount(), 1);
    EXPECT_DOUBLE_EQ(current().startTime, 3);
    EXPECT_DOUBLE_EQ(current().duration, 2);
    EXPECT_EQ(area->blockRect(current()), QRectF(240, 25, 160, 42));
    EXPECT_FALSE(model->selection().selectedEventID()) << "a drag leaves the selection";
}

TEST_F(TimelineInteraction, EdgeDragsMakeOneResizeEach) {
    // Each press lands 4 points inside an edge of the block (80 or 240). Moving the trailing edge
    // by 40 points adds 0.5 s to the duration. Moving the leading edge changes start and duration
    // together, so the end stays at 3 s: 1.5 + 1.5, or 0 + 3.
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
        double start;
        double duration;
    } cases[] = {
        {"trailing edge right", {236, 45}, {276, 45}, 1, 2.5},
        {"leading edge right", {84, 45}, {124, 45}, 1.5, 1.5},
        {"leading edge left", {84, 45}, {4, 45}, 0, 3},
    };
    for (const auto& c : cases) {
        model->document().setChoreography(choreographyOf({event}));
        // Read after the choreography is put back, so that only the drag can account for the one
        // step more.
        const qsizetype steps = model->document().history().undoCount();
        drag(c.from, c.to);
        EXPECT_EQ(model->document().history().undoCount(), steps + 1) << c.name;
        EXPECT_DOUBLE_EQ(current().startTime, c.start) << c.name;
        EXPECT_DOUBLE_EQ(current().duration, c.duration) << c.name;
    }
}

TEST_F(TimelineInteraction, ClickSelectsAndChangesNothing) {
    // A keyframe and a curve are selected beforehand to show that choosing an event by click drops
    // both.
    model->selection().setSelectedKeyframeIndex(1);
    model->selection().setSelectedCurveID(QStringLiteral("amount"));
    // Less than the body's 4-point threshold is still a click.
    drag(QPoint(160, 45), QPoint(163, 45));
    EXPECT_EQ(model->selection().selectedEventID(), event.id);
    EXPECT_FALSE(model->selection().selectedKeyframeIndex());
    EXPECT_FALSE(model->selection().selectedCurveID());
    EXPECT_EQ(model->document().history().undoCount(), 0);
    EXPECT_FALSE(model->document().isChoreographyDirty());
    EXPECT_DOUBLE_EQ(current().startTime, 1);
    EXPECT_TRUE(view->toolbar()->deleteButton()->isEnabled());
}

TEST_F(TimelineInteraction, WhatIsDrawnFollowsEveryChange) {
    const QPoint insideTheBlock(190, 60); // between grid lines
    const QColor resting = area->grab().toImage().pixelColor(insideTheBlock);
    model->selection().setSelectedEventID(event.id);
    const QColor selected = area->grab().toImage().pixelColor(insideTheBlock);
    EXPECT_NE(selected, resting) << "a selected block is drawn stronger";
    // The move is by 2 s, not to 2 s: the block goes from x 80 to x 240. The probed point at 190
    // is then outside it, and 190 + 160 = 350 is the same spot within the moved block.
    model->editing().moveEvent(event.id, 2);
    EXPECT_NE(area->grab().toImage().pixelColor(insideTheBlock), selected)
        << "the block left for 3 s";
    EXPECT_EQ(area->grab().toImage().pixelColor(insideTheBlock + QPoint(160, 0)), selected);
}

// A selection change or a drag draws again only the tiles of the blocks concerned (the second
// block, at 7 s, lies in the next tile): what is shown is what drawing everything anew shows.
TEST_F(TimelineInteraction, PartialRedrawsShowWhatAWholeRedrawShows) {
    // The new event starts at the playhead, x 560, and is selected on being added, so selecting
    // the first one afterwards changes the look of both blocks.
    model->transport().setPlayheadPosition(7);
    model->editing().addEvent(QStringLiteral("invert"));
    const QImage farSelected = area->grab().toImage();
    // Setting the zoom to the level it already has changes nothing to be seen but has everything
    // drawn anew. The comparisons below rest on the setter doing so for an equal value too.
    const auto wholeRedraw = [this] {
        model->viewport().setZoomLevel(model->viewport().zoomLevel());
        return area->grab().toImage();
    };
    model->selection().setSelectedEventID(event.id);
    const QImage reselected = area->grab().toImage();
    EXPECT_NE(reselected, farSelected);
    EXPECT_EQ(reselected, wholeRedraw()) << "both blocks' tiles are drawn again";

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(160, 40));
    QTest::mouseMove(area, QPoint(400, 40));
    // Without this frame the first move would never be drawn, and the test could not tell whether
    // the block's picture is removed from a place it only passed through.
    area->grab(); // a frame on the way, drawn from the first tile
    QTest::mouseMove(area, QPoint(700, 40));
    // The button is still down, so this compares the block as dragged, not as dropped.
    const QImage dragged = area->grab().toImage();
    EXPECT_NE(dragged, reselected);
    EXPECT_EQ(dragged, wholeRedraw()) << "the tiles the block left and entered are drawn again";
}

TEST_F(TimelineInteraction, TapOnEmptyTrackSpaceMovesThePlayheadAndClearsTheSelection) {
    model->selection().setSelectedEventID(event.id);
    // Below the last track too: the area is as tall as the canvas.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(400, area->height() - 5));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), 5);
    EXPECT_FALSE(model->selection().selectedEventID());
    EXPECT_EQ(model->document().history().undoCount(), 0);
    EXPECT_EQ(view->toolbar()->timeLabel()->text(), QStringLiteral("00:05.0"));
}

TEST_F(TimelineInteraction, ScrubbingTheStripKeepsThePlayheadWithinTheSong) {
    TimelineStrip* strip = view->canvas()->strip();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(160, 20));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), 2);
    // The zoom changes while the button is held, so the move that follows must be read at 10
    // points a second. The strip's far end then lies beyond x 600, where the song ends at 60 s.
    model->viewport().setZoomLevel(10); // 600 points of song in a wider canvas
    QTest::mouseMove(strip, QPoint(strip->width() - 2, 20));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(strip->width() - 2, 20));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), 60);
}

TEST_F(TimelineInteraction, ControlWheelZoomsWithinTheSliderRange) {
    // An angle of 120 is one notch of an ordinary wheel. The 80 notches are more than enough to
    // reach the upper limit, so the later ones must leave it at 400.
    for (int i = 0; i < 80; ++i) {
        QWheelEvent wheel(QPointF(100, 40), area->mapToGlobal(QPointF(100, 40)), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &wheel);
    }
    EXPECT_EQ(model->viewport().zoomLevel(), 400);
    EXPECT_EQ(view->toolbar()->zoomSlider()->value(), 400);
    EXPECT_EQ(area->width(), 60 * 400);
}

TEST_F(TimelineInteraction, FitShowsTheWholeSongAndTheCanvasReportsItsWidth) {
    const double visibleWidth = view->canvas()->scrollArea()->viewport()->width();
    EXPECT_EQ(model->viewport().timelineCanvasWidth(), visibleWidth);
    view->toolbar()->fitButton()->click();
    // The 60 seconds share the visible width, 960 points giving 16 a second for instance, but the
    // zoom does not go below 1. The area's width is a whole number, hence the tolerance of 1
    // below.
    EXPECT_DOUBLE_EQ(model->viewport().zoomLevel(), std::max(visibleWidth / 60, 1.0));
    EXPECT_NEAR(area->width(), visibleWidth, 1);
}

TEST_F(TimelineInteraction, AddEventMenuAddsTheChosenEffectAtThePlayhead) {
    QMenu* menu = view->toolbar()->addEventButton()->menu();
    ASSERT_TRUE(menu);
    QStringList sections;
    QAction* strobe = nullptr;
    for (QAction* action : menu->actions()) {
        // The category titles are separators that carry a text, so they are told apart from
        // effects before the text is compared.
        if (action->isSeparator())
            sections.append(action->text());
        else if (action->text() == QStringLiteral("Strobe"))
            strobe = action;
    }
    EXPECT_EQ(sections,
              (QStringList{"COLOR", "DISTORTION", "STYLE", "TEMPORAL", "IMPACT", "OVERLAY"}));
    ASSERT_TRUE(strobe);
    model->transport().setPlayheadPosition(4);
    strobe->trigger();
    ASSERT_EQ(model->document().choreography().events.size(), 2);
    EXPECT_EQ(model->document().choreography().events.last().effectID, QStringLiteral("strobe"));
    EXPECT_DOUBLE_EQ(model->document().choreography().events.last().startTime, 4);
}

TEST_F(TimelineInteraction, ClickOnATrackRowExpandsItsTrackAndTheBlockGrows) {
    TrackHeaderColumn* column = view->trackHeaders();
    // Rows start below the blank band and the VIDEO row (68): the invert row at 68 + 24.
    QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(80, 68 + 24 + 20));
    EXPECT_TRUE(model->tracks().expandedTrackIDs().contains(QStringLiteral("invert")));
    EXPECT_EQ(area->blockRect(current()).height(), 118);
    // 100 points below the row's top is inside the row only while it is expanded to 120; a
    // collapsed row is 44 high. The block is 2 points lower than its row in both states, 42 and
    // 118.
    QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(80, 68 + 24 + 100));
    EXPECT_FALSE(model->tracks().expandedTrackIDs().contains(QStringLiteral("invert")));
}

TEST_F(TimelineInteraction, ScrollPositionReachesTheModel) {
    model->viewport().setZoomLevel(400);
    QScrollBar* bar = view->canvas()->scrollArea()->horizontalScrollBar();
    bar->setValue(1000);
    EXPECT_EQ(model->viewport().scrollOffset(), 1000);
    // A press on the strip counts from the scrolled position.
    QTest::mouseClick(view->canvas()->strip(), Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_DOUBLE_EQ(model->transport().playheadPosition(), 3);
}

} // namespace
