/*
 * Draws the column by hand, without child widgets. Painting and clicking both compute the rows
 * afresh from the model's track layout, its set of expanded tracks and the scroll offset, so a
 * click lands on the row that was drawn there. A click only toggles the track in the model; the
 * repaint follows from the model's change signals. The band and the VIDEO row at the top stay in
 * place while the rows move beneath them.
 */
#include "editor/timeline/TrackHeaderColumn.h"

#include "editor/ColorOpacity.h"
#include "editor/model/SongEditorViewModel.h"
#include "editor/timeline/TrackHeaderRows.h"
#include "render/EffectCategory.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double inset = 8;
constexpr double headerLineHeight = 28;
constexpr double chevronSize = 12;
constexpr double dotSize = 6;
constexpr double detailInset = 24;

void paintCategoryHeader(QPainter& painter, const TrackHeaderRows::Row& row, double width) {
    const QRectF rect(0, row.y, width, row.height);
    painter.fillRect(rect, StageStyle::white04);
    painter.fillRect(QRectF(inset, row.y, 3, row.height), row.category.displayColor());
    painter.setFont(StageStyle::monospacedFont(9, QFont::Bold));
    painter.setPen(StageStyle::secondaryText);
    painter.drawText(rect.adjusted(inset + 7, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     row.category.rawValue());
}

void paintTrackRow(QPainter& painter, const TrackHeaderRows::Row& row, int eventCount,
                   double width) {
    const QColor color = row.category.displayColor();
    // An expanded row keeps its icon, name and badge in the top 28 points, centred at 14, which
    // leaves room for the detail line below. A collapsed row centres them in its full 44 points,
    // at 22.
    const double lineHeight = row.isExpanded ? headerLineHeight : row.height;
    const double centreY = row.y + lineHeight / 2;
    SymbolIcon::icon(row.isExpanded ? QStringLiteral("chevron.down")
                                    : QStringLiteral("chevron.right"))
        .paint(&painter,
               QRectF(inset, centreY - chevronSize / 2, chevronSize, chevronSize).toAlignedRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot starts at 8 + 12 + 6 = 26 and the name at 26 + 6 + 6 = 38, both measured from the
    // left edge.
    const double dotX = inset + chevronSize + 6;
    painter.drawEllipse(QRectF(dotX, centreY - dotSize / 2, dotSize, dotSize));

    const QString count = QString::number(eventCount);
    painter.setFont(StageStyle::monospacedFont(9, QFont::Medium));
    // Measured in the badge font, so it must follow setFont; the badge grows to the left with the
    // digits while its right edge stays 8 points from the column's edge.
    const double badgeWidth = painter.fontMetrics().horizontalAdvance(count) + 10;
    const QRectF badge(width - inset - badgeWidth, centreY - 7, badgeWidth, 14);
    painter.setBrush(withOpacity(color, 0.15));
    painter.drawRoundedRect(badge, 7, 7);
    painter.setPen(color);
    painter.drawText(badge, Qt::AlignCenter, count);

    const double nameX = dotX + dotSize + 6;
    painter.setFont(StageStyle::monospacedFont(11, QFont::DemiBold));
    painter.setPen(StageStyle::primaryText);
    // The name gets what the badge leaves, less a gap of 4 points, so the badge has to be laid out
    // first; a longer name is cut with an ellipsis.
    const QRectF nameRect(nameX, row.y, badge.left() - nameX - 4, lineHeight);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(EffectCategory::displayName(row.effectID),
                                                      Qt::ElideRight, int(nameRect.width())));
    if (row.isExpanded) {
        painter.setFont(StageStyle::monospacedFont(9));
        painter.setPen(StageStyle::tertiaryText);
        painter.drawText(QRectF(detailInset, row.y + headerLineHeight, width - detailInset, 20),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         TrackHeaderRows::eventSummary(eventCount));
    }
    // The separator lies inside the row's last half point, so the next row's background does not
    // cover it.
    painter.fillRect(QRectF(0, row.y + row.height - 0.5, width, 0.5),
                     withOpacity(StageStyle::surfaceStroke, 0.06));
}

} // namespace

TrackHeaderColumn::TrackHeaderColumn(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
    setObjectName(QStringLiteral("TrackHeaderColumn"));
    setFixedWidth(columnWidth);
    const auto repaint = [this] { update(); };
    // Both signals have the same signature, which lets one braced list hold them.
    for (auto signal :
         {&TimelineTracks::activeTrackLayoutChanged, &TimelineTracks::expandedTrackIDsChanged})
        connect(&model.tracks(), signal, this, repaint);
    // The badges count events, so they can change even when the set of rows does not.
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this, repaint);
}

void TrackHeaderColumn::setVerticalOffset(int offset) {
    verticalOffset_ = offset;
    update();
}

// Where the first row begins in widget coordinates: 68 when not scrolled, 38 after scrolling by
// 30, which is partly behind the VIDEO row.
double TrackHeaderColumn::rowsTop() const {
    return blankBandHeight + videoRowHeight - verticalOffset_;
}

void TrackHeaderColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.3f));
    // Adding the offset back cancels the scrolling, so the clip starts at 68 whatever the
    // position. Without it, rows scrolled up would paint over the blank band.
    painter.setClipRect(QRectF(0, rowsTop() + verticalOffset_, width(), height()));
    const QList<TrackHeaderRows::Row> rows = TrackHeaderRows::rows(
        model_->tracks().activeTrackLayout(), model_->tracks().expandedTrackIDs(), rowsTop());
    for (const TrackHeaderRows::Row& row : rows) {
        // Each row changes font, pen, brush and antialiasing; restoring them keeps one row's
        // settings out of the next.
        painter.save();
        if (row.kind == TrackHeaderRows::Row::Kind::category)
            paintCategoryHeader(painter, row, width());
        else
            paintTrackRow(
                painter, row,
                TrackHeaderRows::eventCount(model_->document().choreography(), row.effectID),
                width());
        painter.restore();
    }
    if (rows.isEmpty())
        paintEmptyState(painter);
    // The VIDEO row lies above the clipped area, so clipping has to end before it is drawn.
    painter.setClipping(false);

    const QRectF videoRow(0, blankBandHeight, width(), videoRowHeight);
    painter.fillRect(videoRow, withOpacity(StageStyle::white04, 0.02));
    painter.setFont(StageStyle::monospacedFont(9, QFont::Bold));
    painter.setPen(StageStyle::tertiaryText);
    painter.drawText(videoRow.adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("VIDEO"));
    painter.fillRect(QRectF(0, videoRow.bottom() - 0.5, width(), 0.5),
                     withOpacity(StageStyle::surfaceStroke, 0.06));
}

void TrackHeaderColumn::paintEmptyState(QPainter& painter) const {
    // Starts at 28 + 40 + 40 = 108 and leaves out the scroll offset, so the message does not move.
    const double top = blankBandHeight + videoRowHeight + 40;
    painter.setFont(StageStyle::monospacedFont(11));
    painter.setPen(StageStyle::tertiaryText);
    painter.drawText(QRectF(0, top, width(), 16), Qt::AlignCenter,
                     QStringLiteral("No effects yet"));
    painter.setFont(StageStyle::systemFont(10));
    painter.drawText(QRectF(0, top + 24, width(), 16), Qt::AlignCenter,
                     QStringLiteral("Use 'Add Effect' above"));
}

void TrackHeaderColumn::mousePressEvent(QMouseEvent* event) {
    const QList<TrackHeaderRows::Row> rows = TrackHeaderRows::rows(
        model_->tracks().activeTrackLayout(), model_->tracks().expandedTrackIDs(), rowsTop());
    const double y = event->position().y();
    // Rows scrolled up still have positions behind the fixed top part. With an offset of 60 and
    // one category, the first track spans 32 to 76, and a click at 50 on the VIDEO row would
    // toggle it without this test.
    if (y < blankBandHeight + videoRowHeight)
        return;
    // The pointer leads into the local list, so the effect ID stays valid even while the toggle
    // changes the model. A category header gives null and ignores the click.
    if (const TrackHeaderRows::Row* row = TrackHeaderRows::trackAt(rows, y))
        model_->tracks().toggleTrackExpanded(row->effectID);
}
