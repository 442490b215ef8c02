/*
 * Paints the column of track headers beside the timeline and handles clicks on them. The category
 * and track rows scroll with verticalOffset_, while the blank band and the video row above them
 * stay put, with the add-effect button as a child widget in the video row. Painting lays the rows
 * out by the animated heights of expansion_; clicks and addEventButtonRect use rows(), which has
 * the heights the rows end up with. Both go through TrackHeaderRows and start from rowsTop, which
 * keeps the picture and the click areas together when nothing moves.
 */
#include "song-editor/timeline/TrackHeaderColumn.h"

#include "render/EffectCategory.h"
#include "song-editor/ColorOpacity.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/timeline/AddEventMenu.h"
#include "ui/StageStyle.h"
#include "ui/SymbolIcon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr double inset = 8;
constexpr double chevronSize = 12;
constexpr double dotSize = 6;
constexpr int menuIconSize = 12;
constexpr int addEventIconSize = 10;
constexpr double addEventIconGap = 4;
// A collapsing row's details slide up this far as they fade.
constexpr double detailSlide = 8;
const QString addEventText = QStringLiteral("Add Event");

// Shared by addEventLabelWidth and paintTrackRow, so the measured width of the label, and with it
// the click area, fits the text as drawn.
QFont addEventFont() {
    return StageStyle::systemFont(10);
}

void paintCategoryHeader(QPainter& painter, const TrackHeaderRows::Row& row, double width) {
    const QRectF rect(0, row.y, width, row.height);
    painter.fillRect(rect, StageStyle::white04);
    // The colour bar covers x 8 to 11 and the text starts at 15, which leaves 4 points between
    // them.
    painter.fillRect(QRectF(inset, row.y, 3, row.height), row.category.displayColor());
    painter.setFont(StageStyle::monospacedFont(9, QFont::Bold));
    painter.setPen(StageStyle::secondaryText);
    painter.drawText(rect.adjusted(inset + 7, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     row.category.rawValue());
}

// The symbol at `size`, in the colour, at the rectangle's left edge and vertical centre.
void paintSymbol(QPainter& painter, const QString& symbol, int size, const QColor& color,
                 const QRectF& rect) {
    const QPixmap pixmap = SymbolIcon::tinted(SymbolIcon::icon(symbol).pixmap(size, size), color);
    painter.drawPixmap(QPointF(rect.left(), rect.center().y() - size / 2.0), pixmap);
}

} // namespace

TrackHeaderColumn::TrackHeaderColumn(SongEditorViewModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), expansion_(model.tracks()),
      addEffectEventButton_(new QToolButton(this)),
      addEffectEventMenu_(
          new AddEventMenu(model, AddEventMenu::CameraLooks::submenu, addEffectEventButton_)) {
    setObjectName(QStringLiteral("TrackHeaderColumn"));
    setFixedWidth(columnWidth);
    const auto repaint = [this] { update(); };
    for (auto signal :
         {&TimelineTracks::activeTrackLayoutChanged, &TimelineTracks::expandedTrackIDsChanged})
        connect(&model.tracks(), signal, this, repaint);
    // The event counts are read from the document while painting, so an edit needs a repaint even
    // if the rows stay the same.
    connect(&model.document(), &ChoreographyDocument::choreographyChanged, this, repaint);
    connect(&expansion_, &TrackExpansionAnimation::stepped, this, repaint);

    addEffectEventButton_->setObjectName(QStringLiteral("AddEffectEventButton"));
    addEffectEventButton_->setAutoRaise(true);
    addEffectEventButton_->setToolTip(QStringLiteral("Add effect event"));
    SymbolIcon::applyTinted(*addEffectEventButton_, QStringLiteral("plus.circle.fill"),
                            StageStyle::accent, menuIconSize);
    // A press opens the menu at once. The style sheet below removes the small arrow Qt draws on a
    // button with a menu, which leaves just the icon.
    addEffectEventButton_->setPopupMode(QToolButton::InstantPopup);
    addEffectEventButton_->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    addEffectEventButton_->setMenu(addEffectEventMenu_);
}

void TrackHeaderColumn::setVerticalOffset(int offset) {
    verticalOffset_ = offset;
    update();
}

double TrackHeaderColumn::rowsTop() const {
    // Moves up as the offset grows: scrolled by 30, the first row starts 30 points higher, partly
    // or wholly behind the video row.
    return blankBandHeight + videoRowHeight - verticalOffset_;
}

QList<TrackHeaderRows::Row> TrackHeaderColumn::rows() const {
    // Takes the set of expanded tracks and not the animated heights, so a click during an
    // animation goes by the rows' final places.
    return TrackHeaderRows::rows(model_->tracks().activeTrackLayout(),
                                 model_->tracks().expandedTrackIDs(), rowsTop());
}

double TrackHeaderColumn::addEventLabelWidth() const {
    // Icon, gap and text in the order paintTrackRow draws them: 10 + 4 points and then the text.
    return addEventIconSize + addEventIconGap +
           QFontMetricsF(addEventFont()).horizontalAdvance(addEventText);
}

QRectF TrackHeaderColumn::addEventButtonRect(const QString& effectID) const {
    for (const TrackHeaderRows::Row& row : rows())
        if (row.kind == TrackHeaderRows::Row::Kind::track && row.effectID == effectID &&
            row.isExpanded)
            return TrackHeaderRows::addEventButton(row, addEventLabelWidth());
    // An empty rectangle stands for a collapsed row or an effect that has no row.
    return {};
}

void TrackHeaderColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = addEffectEventButton_->sizeHint();
    // Set against the right edge and centred in the video row's height. In a column 200 wide, a
    // button 20 wide would start at 200 - 8 - 20 = 172. The scroll offset plays no part.
    addEffectEventButton_->setGeometry(int(width() - inset - size.width()),
                                       int(blankBandHeight + (videoRowHeight - size.height()) / 2),
                                       size.width(), size.height());
}

void TrackHeaderColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.3f));
    // Adding the offset back gives the fixed lower edge of the video row, so rows scrolled upwards
    // are cut off there and do not show through its faint fill.
    painter.setClipRect(QRectF(0, rowsTop() + verticalOffset_, width(), height()));
    const QList<TrackHeaderRows::Row> rows = TrackHeaderRows::rows(
        model_->tracks().activeTrackLayout(), expansion_.shownHeights(), rowsTop());
    for (const TrackHeaderRows::Row& row : rows) {
        // Each row narrows the clip and changes pen, brush and opacity; restoring brings back the
        // clip set above for the next row.
        painter.save();
        if (row.kind == TrackHeaderRows::Row::Kind::category)
            paintCategoryHeader(painter, row, width());
        else
            paintTrackRow(painter, row);
        painter.restore();
    }
    if (rows.isEmpty())
        paintEmptyState(painter);
    // The video row lies above the clip and would not appear with it still in force.
    painter.setClipping(false);
    paintVideoRow(painter);
}

void TrackHeaderColumn::paintVideoRow(QPainter& painter) const {
    const QRectF videoRow(0, blankBandHeight, width(), videoRowHeight);
    painter.fillRect(videoRow, withOpacity(StageStyle::white04, 0.02));
    paintSymbol(painter, QStringLiteral("film"), 9, StageStyle::tertiaryText,
                videoRow.adjusted(inset, 0, 0, 0));
    painter.setFont(StageStyle::monospacedFont(9, QFont::Bold));
    painter.setPen(StageStyle::tertiaryText);
    // The text starts after the 9 point symbol and a gap of 4, at x 21.
    painter.drawText(videoRow.adjusted(inset + 9 + 4, 0, -inset, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VIDEO"));
    painter.fillRect(QRectF(0, videoRow.bottom() - 0.5, width(), 0.5),
                     withOpacity(StageStyle::surfaceStroke, 0.06));
}

void TrackHeaderColumn::paintTrackRow(QPainter& painter, const TrackHeaderRows::Row& row) const {
    const QColor color = row.category.displayColor();
    const double expansion = expansion_.expansion(row.effectID);
    const QRectF line = TrackHeaderRows::headerLine(row, expansion, width());
    const double centreY = line.center().y();
    // Cuts the row's contents at its present height, so that details of a half-open row do not run
    // into the next one. Intersecting keeps the outer clip; replacing it would let a scrolled row
    // paint over the video row.
    painter.setClipRect(QRectF(0, row.y, width(), row.height), Qt::IntersectClip);
    SymbolIcon::icon(row.isExpanded ? QStringLiteral("chevron.down")
                                    : QStringLiteral("chevron.right"))
        .paint(&painter,
               QRectF(inset, centreY - chevronSize / 2, chevronSize, chevronSize).toAlignedRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot starts at 8 + 12 + 6 = 26, and the name, after the dot and another gap, at 38.
    const double dotX = inset + chevronSize + 6;
    painter.drawEllipse(QRectF(dotX, centreY - dotSize / 2, dotSize, dotSize));

    const int eventCount =
        TrackHeaderRows::eventCount(model_->document().choreography(), row.effectID);
    const QString count = QString::number(eventCount);
    painter.setFont(StageStyle::monospacedFont(9, QFont::Medium));
    // The badge grows with the number, with 5 points on each side of it, and is placed from the
    // right edge. A corner radius of 7 at a height of 14 makes its ends half circles.
    const double badgeWidth = painter.fontMetrics().horizontalAdvance(count) + 10;
    const QRectF badge(width() - inset - badgeWidth, centreY - 7, badgeWidth, 14);
    painter.setBrush(withOpacity(color, 0.15));
    painter.drawRoundedRect(badge, 7, 7);
    painter.setPen(color);
    painter.drawText(badge, Qt::AlignCenter, count);

    const double nameX = dotX + dotSize + 6;
    painter.setFont(StageStyle::monospacedFont(11, QFont::DemiBold));
    painter.setPen(StageStyle::primaryText);
    // The name gets what is left between dot and badge, less a gap of 4, and is shortened with an
    // ellipsis when it is longer. That is why the badge has to be measured first.
    const QRectF nameRect(nameX, line.top(), badge.left() - nameX - 4, line.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(EffectCategory::displayName(row.effectID),
                                                      Qt::ElideRight, int(nameRect.width())));
    // Asks for the animated value and not for isExpanded, so the details of a collapsing row
    // remain until it is fully closed.
    if (expansion > 0) {
        // The details fade in as they slide down from under the header line.
        painter.save();
        painter.setOpacity(expansion);
        // At expansion 0.25 the details stand 0.75 × 8 = 6 points above their final place at a
        // quarter of their opacity; at 1 they are in place and opaque.
        painter.translate(0, -(1 - expansion) * detailSlide);
        // The same rectangle that mousePressEvent tests, so the label and its click area coincide
        // once the row is at rest.
        const QRectF button = TrackHeaderRows::addEventButton(row, addEventLabelWidth());
        paintSymbol(painter, QStringLiteral("plus.circle.fill"), addEventIconSize, color, button);
        painter.setFont(addEventFont());
        painter.setPen(color);
        painter.drawText(button.adjusted(addEventIconSize + addEventIconGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, addEventText);
        painter.setFont(StageStyle::monospacedFont(9));
        painter.setPen(StageStyle::tertiaryText);
        painter.drawText(TrackHeaderRows::summary(row, width()), Qt::AlignLeft | Qt::AlignVCenter,
                         TrackHeaderRows::eventSummary(eventCount));
        // Ends the fade and the shift, which must not affect the separator line below.
        painter.restore();
    }
    painter.fillRect(QRectF(0, row.y + row.height - 0.5, width(), 0.5),
                     withOpacity(StageStyle::surfaceStroke, 0.06));
}

void TrackHeaderColumn::paintEmptyState(QPainter& painter) const {
    // Leaves out the scroll offset, so the two lines of text keep their place 40 points below the
    // video row.
    const double top = blankBandHeight + videoRowHeight + 40;
    painter.setFont(StageStyle::monospacedFont(11));
    painter.setPen(StageStyle::tertiaryText);
    painter.drawText(QRectF(0, top, width(), 16), Qt::AlignCenter,
                     QString::fromLatin1(TrackHeaderRows::emptyTitle));
    painter.setFont(StageStyle::systemFont(10));
    painter.drawText(QRectF(0, top + 24, width(), 16), Qt::AlignCenter,
                     QString::fromLatin1(TrackHeaderRows::emptyHint));
}

// A click on an expanded row's "Add Event" adds an event of its effect; anywhere else on a row
// it expands or collapses the row.
void TrackHeaderColumn::mousePressEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    // Rows scrolled up behind the video row are still in rows(), so without this check a click on
    // the band or the video row could hit one of them.
    if (position.y() < blankBandHeight + videoRowHeight)
        return;
    // Held in a local because trackAt returns a pointer into the list. The list also outlives the
    // calls below, so the row remains valid even if an edit rebuilds the track layout.
    const QList<TrackHeaderRows::Row> shown = rows();
    const TrackHeaderRows::Row* row = TrackHeaderRows::trackAt(shown, position.y());
    if (!row)
        return;
    // Tested before the toggle, since the button lies inside the row and a click on it would
    // otherwise collapse the row.
    if (row->isExpanded &&
        TrackHeaderRows::addEventButton(*row, addEventLabelWidth()).contains(position)) {
        model_->editing().addEvent(row->effectID);
        return;
    }
    model_->tracks().toggleTrackExpanded(row->effectID);
}
