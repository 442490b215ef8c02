/*
 * Draws the event blocks, the grid and the playhead line, and turns mouse input into drags, seeks
 * and zooming. A paint takes the grid and blocks from tiles_, which calls back into paintGrid and
 * paintBlocks for tiles it lacks, and then draws the playhead straight onto the widget. A change
 * to what the tiles show therefore has to drop them as well as ask for a repaint: redraw drops
 * them all, selectionChanged and mouseMoveEvent just those under the blocks concerned,
 * playheadMoved none. A drag lives in drag_ until the release; meanwhile blockRect adds its
 * feedback to the event's stored times.
 */
#include "song-editor/timeline/TimelineTrackArea.h"

#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/timeline/Playhead.h"
#include "song-editor/timeline/RepeatedBand.h"
#include "song-editor/timeline/RulerTicks.h"
#include "song-editor/timeline/TimelineGridLines.h"
#include "song-editor/timeline/TimelineScale.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// One notch of the wheel (120 eighths of a degree) zooms by this factor.
constexpr double zoomPerWheelNotch = 1.1;

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// A grid line: thinner than a pixel is drawn one pixel wide and fainter, the cheap way.
QPen gridPen(double alpha, double width) {
    // The missing width is taken out of the opacity: alpha 0.04 at width 0.5 becomes alpha 0.02 at
    // one pixel. The cosmetic pen keeps that one pixel whatever the painter's scale.
    QPen pen(white(width < 1 ? alpha * width : alpha), 1);
    pen.setCosmetic(true);
    return pen;
}

// What a block's picture covers: the selected outline reaches past its rectangle.
QRect drawnArea(const QRectF& block) {
    // Rounds outwards, so a pixel the block covers in part is dropped and repainted too.
    return block.adjusted(-2, -2, 2, 2).toAlignedRect();
}

} // namespace

TimelineTrackArea::TimelineTrackArea(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), expansion_(model.tracks()) {
    setObjectName(QStringLiteral("TimelineTrackArea"));
    setMouseTracking(true);
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this,
            &TimelineTrackArea::redraw);
    connect(&model.viewport(), &TimelineViewport::zoomLevelChanged, this,
            &TimelineTrackArea::redraw);
    connect(&model.media(), &MediaAnalysis::songDurationChanged, this, &TimelineTrackArea::redraw);
    for (auto signal :
         {&TimelineTracks::expandedTrackIDsChanged, &TimelineTracks::activeTrackLayoutChanged})
        connect(&model.tracks(), signal, this, &TimelineTrackArea::redraw);
    for (auto signal :
         {&TempoGrid::gridModeChanged, &TempoGrid::bpmChanged, &TempoGrid::beatsPerBarChanged})
        connect(&model.tempo(), signal, this, &TimelineTrackArea::redraw);
    // The change signal brings no old value, so the selection now shown is remembered here for
    // selectionChanged to find the block that loses its outline.
    selectedEventID_ = model.selection().selectedEventID();
    connect(&expansion_, &TrackExpansionAnimation::stepped, this, &TimelineTrackArea::redraw);
    connect(&model.selection(), &EditorSelection::selectedEventIDChanged, this,
            &TimelineTrackArea::selectionChanged);
    // Goes to playheadMoved and not to redraw: the playhead is not in the tiles, so they stay
    // valid while the preview plays.
    connect(&model.transport(), &PreviewTransport::playheadPositionChanged, this,
            &TimelineTrackArea::playheadMoved);
}

QRectF TimelineTrackArea::blockRect(const ChoreographyEvent& event) const {
    // Stays at its default for each event but the dragged one, which then lies where its stored
    // times put it.
    EventBlockGeometry::DragFeedback feedback;
    if (drag_ && drag_->eventID() == event.id)
        feedback = drag_->feedback();
    return EventBlockGeometry::rect(event.startTime, event.duration, model_->viewport().zoomLevel(),
                                    model_->tracks().trackYOffset(event.effectID),
                                    model_->tracks().expandedTrackIDs().contains(event.effectID),
                                    feedback);
}

QRectF TimelineTrackArea::shownBlockRect(const ChoreographyEvent& event,
                                         const TrackRowHeights& heights) const {
    const QRectF rect = blockRect(event);
    if (!expansion_.isRunning())
        return rect;
    // Only the vertical extent is animated; left and width come from blockRect. Halfway between 44
    // and 120 points the row is 82 high, and the block is that less the inset above and below.
    const double trackY =
        TrackLayout::trackYOffset(model_->tracks().activeTrackLayout(), heights, event.effectID);
    return {rect.left(), trackY + EventBlockGeometry::rowInset, rect.width(),
            heights.of(event.effectID) - 2 * EventBlockGeometry::rowInset};
}

const ChoreographyEvent* TimelineTrackArea::eventAt(QPointF position) const {
    // Searched from the back because paintBlocks draws the list from the front, so a later event
    // covers an earlier one. The result points into the document's list: keep the event's id, not
    // the pointer, across an edit.
    const QList<ChoreographyEvent>& events = model_->document().choreography().events;
    for (auto it = events.crbegin(); it != events.crend(); ++it)
        if (blockRect(*it).contains(position))
            return &*it;
    return nullptr;
}

const ChoreographyEvent* TimelineTrackArea::eventWithID(const QUuid& eventID) const {
    for (const ChoreographyEvent& event : model_->document().choreography().events)
        if (event.id == eventID)
            return &event;
    return nullptr;
}

void TimelineTrackArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The area is as wide as the song; only the part the scroll area shows is ever drawn.
    const QRectF exposed = event->rect().intersected(visibleRegion().boundingRect());
    if (exposed.isEmpty())
        return;
    tiles_.paint(painter, exposed.toAlignedRect(), size(), devicePixelRatioF(),
                 [this](QPainter& tilePainter, const QRect& tile) {
                     paintGrid(tilePainter, tile);
                     paintBlocks(tilePainter, tile);
                 });
    // Remembered so that playheadMoved can repaint the strip where the line was last drawn, which
    // by then differs from the transport's position.
    paintedPlayheadX_ =
        TimelineScale::x(model_->transport().playheadPosition(), model_->viewport().zoomLevel());
    Playhead::paintLine(painter, paintedPlayheadX_, exposed.top(), exposed.bottom() + 1);
}

void TimelineTrackArea::paintGrid(QPainter& painter, const QRect& tile) const {
    // The time lines are alike in every row: they are drawn into a low band, copied down the tile.
    RepeatedBand::paint(
        painter, tile, painter.device()->devicePixelRatioF(),
        [this](QPainter& bandPainter, const QRect& band) { paintTimeLines(bandPainter, band); });
    // These differ from row to row, so they cannot be part of the repeated band and go onto the
    // whole tile after it.
    paintRowGuides(painter, tile);
}

void TimelineTrackArea::paintTimeLines(QPainter& painter, const QRectF& exposed) const {
    const double zoom = model_->viewport().zoomLevel();
    const double duration = model_->media().songDuration();
    // One point is added on either side so that a line on or just beyond the border still leaves
    // its part in this tile: for a band from 512 to 1024, lines from 511 to 1025 are asked for.
    // Nothing past the widget's width plus that point is wanted.
    const double right = std::min(exposed.right(), double(width())) + 1;
    // The bpm is dereferenced below on the strength of this answer, so countsBeats must say yes
    // only when there is one.
    const bool beats = RulerTicks::countsBeats(model_->tempo().gridMode(), model_->tempo().bpm());
    const QList<GridLine> lines =
        beats ? TimelineGridLines::inBeats(zoom, duration, *model_->tempo().bpm(),
                                           model_->tempo().beatsPerBar(), exposed.left() - 1, right)
              : TimelineGridLines::inSeconds(zoom, duration, exposed.left() - 1, right);
    for (const GridLine& line : lines) {
        const double alpha = beats ? (line.isMajor ? 0.12 : 0.04) : (line.isMajor ? 0.08 : 0.03);
        painter.setPen(gridPen(alpha, line.isMajor ? 1 : 0.5));
        painter.drawLine(QPointF(line.x, exposed.top()), QPointF(line.x, exposed.bottom() + 1));
    }
}

void TimelineTrackArea::paintRowGuides(QPainter& painter, const QRectF& exposed) const {
    // Uses the heights of the moment, as shownBlockRect does, so guides and blocks move together
    // while a row expands. The bands are filled first and the lines drawn over them.
    const TrackRowGuides rows =
        TimelineGridLines::rows(model_->tracks().activeTrackLayout(), expansion_.shownHeights());
    for (const TrackRowGuides::Band& band : rows.bands)
        painter.fillRect(QRectF(exposed.left(), band.y, exposed.width(), band.height),
                         white(0.015));
    painter.setPen(gridPen(0.06, 0.5));
    for (double y : rows.categoryLines)
        painter.drawLine(QPointF(exposed.left(), y), QPointF(exposed.right() + 1, y));
    painter.setPen(gridPen(0.04, 0.5));
    for (double y : rows.trackLines)
        painter.drawLine(QPointF(exposed.left(), y), QPointF(exposed.right() + 1, y));
}

void TimelineTrackArea::paintBlocks(QPainter& painter, const QRectF& exposed) {
    const std::optional<QUuid>& selected = model_->selection().selectedEventID();
    // Taken once for the whole loop, so all blocks of a tile are placed by the same heights.
    const TrackRowHeights heights = expansion_.shownHeights();
    const QSet<QString>& expanded = model_->tracks().expandedTrackIDs();
    painter.save();
    for (const ChoreographyEvent& event : model_->document().choreography().events) {
        const QRectF rect = shownBlockRect(event, heights);
        // Blocks outside this tile are skipped; a block across a border is painted once for each
        // tile it meets. With nothing selected, the empty optional equals no id.
        if (rect.intersects(exposed))
            blockPainter_.paint(painter, event, rect, selected == event.id,
                                expanded.contains(event.effectID));
    }
    painter.restore();
}

void TimelineTrackArea::redraw() {
    // Both steps are needed: update alone would copy the old tiles again, and clearing alone would
    // leave the old picture on screen until some other paint.
    tiles_.clear();
    update();
}

void TimelineTrackArea::selectionChanged() {
    // Takes the block that had the selection and the one that has it now. Either id may be empty
    // or belong to an event no longer in the document; it is then skipped.
    for (const std::optional<QUuid>& eventID :
         {selectedEventID_, model_->selection().selectedEventID()}) {
        const ChoreographyEvent* event = eventID ? eventWithID(*eventID) : nullptr;
        if (!event)
            continue;
        const QRect drawn = drawnArea(blockRect(*event));
        tiles_.drop(drawn);
        update(drawn);
    }
    // Comes after the loop, which still needs the former selection.
    selectedEventID_ = model_->selection().selectedEventID();
}

void TimelineTrackArea::resizeEvent(QResizeEvent* event) {
    // The tiles are as high as the area and their time lines end at its width, so those made for
    // another size no longer fit.
    tiles_.clear();
    QWidget::resizeEvent(event);
}

void TimelineTrackArea::playheadMoved() {
    const double x =
        TimelineScale::x(model_->transport().playheadPosition(), model_->viewport().zoomLevel());
    // First the strip where the line was painted, then the one where it goes. Without the first,
    // the old line would stay behind.
    update(Playhead::paintedArea(paintedPlayheadX_, 0, height()).toAlignedRect());
    update(Playhead::paintedArea(x, 0, height()).toAlignedRect());
}

void TimelineTrackArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF position = event->position();
    if (const ChoreographyEvent* hit = eventAt(position)) {
        const QRectF rect = blockRect(*hit);
        // The grip depends on where in the block the press fell. The scene position is relative to
        // the window, so the drag's measure does not shift when this widget is scrolled under the
        // pointer. The model is left untouched here.
        drag_.emplace(hit->id, EventBlockGeometry::gripAt(position.x() - rect.left(), rect.width()),
                      event->scenePosition());
        return;
    }
    const double seconds = TimelineScale::timeAt(position.x(), model_->viewport().zoomLevel(),
                                                 model_->media().songDuration());
    model_->transport().setPlayheadPosition(seconds);
    model_->transport().seek(seconds);
    model_->selection().setSelectedEventID(std::nullopt);
    model_->selection().setSelectedKeyframeIndex(std::nullopt);
    model_->selection().setSelectedCurveID(std::nullopt);
}

void TimelineTrackArea::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) {
        updateCursor(event->position());
        return;
    }
    const ChoreographyEvent* dragged = eventWithID(drag_->eventID());
    // blockRect reads the drag's feedback, so the rectangle has to be taken both before and after
    // moveTo. The union covers the place the block leaves as well as the one it takes. If the
    // event is gone from the document, both are empty.
    const QRectF before = dragged ? blockRect(*dragged) : QRectF();
    drag_->moveTo(event->scenePosition());
    const QRectF after = dragged ? blockRect(*dragged) : QRectF();
    const QRect changed = drawnArea(before.united(after));
    tiles_.drop(changed);
    update(changed);
}

void TimelineTrackArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_ || event->button() != Qt::LeftButton)
        return;
    // The drag is copied and drag_ emptied before finish gets the model. Otherwise a handler
    // running during the edit would call blockRect and add the feedback to times that already
    // include the move: a block dragged from second 2 to 3 would be placed at 4.
    EventBlockDrag finished = *drag_;
    drag_.reset();
    finished.finish(event->scenePosition(), *model_);
    // Needed even when the drag ends without an edit, as the tiles still show the block with its
    // feedback.
    redraw();
}

void TimelineTrackArea::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the event is passed on to the parent, so that a scroll area around this
        // widget can scroll.
        event->ignore();
        return;
    }
    // Fractions count too. From zoom 80, one notch up gives 88, two give 96.8, one down about
    // 72.7, and a touchpad's quarter notch about 81.9. The zoom's change signal leads to redraw.
    const double notches = event->angleDelta().y() / 120.0;
    model_->viewport().setZoomLevel(TimelineScale::clampZoom(model_->viewport().zoomLevel() *
                                                             std::pow(zoomPerWheelNotch, notches)));
    event->accept();
}

void TimelineTrackArea::updateCursor(QPointF position) {
    const ChoreographyEvent* hit = eventAt(position);
    if (!hit) {
        unsetCursor();
        return;
    }
    const QRectF rect = blockRect(*hit);
    // Asks the same gripAt as mousePressEvent, so the cursor foretells what a press at this point
    // would take hold of.
    const bool onEdge = EventBlockGeometry::gripAt(position.x() - rect.left(), rect.width()) !=
                        EventBlockGeometry::Grip::body;
    if (onEdge)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}
