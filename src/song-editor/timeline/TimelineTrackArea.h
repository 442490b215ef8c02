#pragma once

#include "song-editor/timeline/EventBlockDrag.h"
#include "song-editor/timeline/EventBlockPainter.h"
#include "song-editor/timeline/TimelineTiles.h"
#include "song-editor/timeline/TrackExpansionAnimation.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class SongEditorViewModel;
struct ChoreographyEvent;

// The timeline's track area: the grid, one block per event on its effect's track, and the
// playhead line. A press on a block selects it, drags it or drags one of its edges (see
// EventBlockDrag); a press elsewhere moves the playhead there and clears the selection.
// Ctrl+wheel zooms within 1…400 points per second. Its size is the canvas's to set.
class TimelineTrackArea : public QWidget {
    Q_OBJECT

public:
    explicit TimelineTrackArea(SongEditorViewModel& model, QWidget* parent = nullptr);

    // Where the event's block lies, with the feedback of a drag in progress. While its track
    // grows or shrinks it is drawn on the way there.
    QRectF blockRect(const ChoreographyEvent& event) const;
    // The topmost event whose block lies under the point.
    const ChoreographyEvent* eventAt(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const ChoreographyEvent* eventWithID(const QUuid& eventID) const;
    QRectF shownBlockRect(const ChoreographyEvent& event, const TrackRowHeights& heights) const;
    void paintGrid(QPainter& painter, const QRect& tile) const;
    void paintTimeLines(QPainter& painter, const QRectF& exposed) const;
    void paintRowGuides(QPainter& painter, const QRectF& exposed) const;
    void paintBlocks(QPainter& painter, const QRectF& exposed);
    void playheadMoved();
    // Another block is selected: only the tiles of the blocks that lost and gained the selection
    // are drawn anew.
    void selectionChanged();
    // What the tiles show changed: they are drawn anew.
    void redraw();
    void updateCursor(QPointF position);

    QPointer<SongEditorViewModel> model_;
    std::optional<EventBlockDrag> drag_;
    double paintedPlayheadX_ = 0;
    std::optional<QUuid> selectedEventID_;
    TrackExpansionAnimation expansion_;
    EventBlockPainter blockPainter_;
    TimelineTiles tiles_;
};
