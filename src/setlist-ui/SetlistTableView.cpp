/*
 * Shows the table model and turns presses, double clicks and the row menu into commands or signals
 * that name songs by id. The selection exists twice: SetlistSelection holds ids, including those
 * of songs the search hides, and Qt's selection model holds the rows shown. showSelection copies
 * the first into the second and takeSelection copies back, with isShowingSelection_ keeping one
 * from setting off the other. Hovering is watched at the viewport for the badge cells, and column
 * widths are kept within the limits below.
 */
#include "setlist-ui/SetlistTableView.h"

#include "playback/VideoPlayerModel.h"
#include "setlist-ui/BadgeHover.h"
#include "setlist-ui/SetlistCellDelegate.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistSelection.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SourceMenu.h"
#include "ui/StageStyle.h"

#include <QHeaderView>
#include <QHoverEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

struct ColumnWidth {
    int minimum, ideal, maximum; // 0: no maximum
};
// Indexed by SetlistTableModel::Column, so a column added or moved there needs the same change
// here. The source column alone has no maximum.
constexpr ColumnWidth columnWidths[] = {
    {44, 56, 80}, {44, 56, 80}, {60, 100, 200}, {80, 160, 0},
    {40, 48, 70}, {40, 48, 70}, {30, 36, 50},
};
constexpr int minimumTableHeight = 240;

} // namespace

SetlistTableView::SetlistTableView(VideoPlayerModel& videoModel, SetlistTableModel& tableModel,
                                   SetlistSelection& selection, SetlistEditCommands& commands,
                                   const SetlistMenus& menus, FileDialogs& fileDialogs,
                                   QWidget* parent)
    : QTableView(parent), videoModel_(videoModel), tableModel_(tableModel), selection_(selection),
      commands_(commands), menus_(menus), fileDialogs_(fileDialogs),
      badgeHover_(new BadgeHover(this)),
      delegate_(new SetlistCellDelegate(videoModel.setlist(), videoModel.settings(), *badgeHover_,
                                        this)) {
    // setModel() installs a new selection model, so it has to come before the connection to
    // selectionModel() below.
    setModel(&tableModel);
    setItemDelegate(delegate_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    // Double clicks are left out of the edit triggers because they open the song editor.
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    // Without tracking, the viewport gets mouse moves only while a button is held.
    setMouseTracking(true);
    setShowGrid(false);
    setFont(StageStyle::captionFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setMinimumHeight(minimumTableHeight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height serves all rows, and it is asked for with an empty option and index, so the
    // delegate's sizeHint must not depend on either.
    verticalHeader()->setDefaultSectionSize(delegate_->sizeHint({}, {}).height());
    configureColumns();

    connect(delegate_, &SetlistCellDelegate::cellPressed, this, &SetlistTableView::cellPressed);
    connect(badgeHover_, &BadgeHover::progressed, this,
            [this](const QModelIndex& index) { viewport()->update(visualRect(index)); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SetlistTableView::takeSelection);
    connect(&selection_, &SetlistSelection::idsChanged, this, &SetlistTableView::showSelection);
    // A reset clears Qt's selection and inserted rows arrive unselected, so in both cases it is
    // restored from the ids.
    connect(&tableModel_, &QAbstractItemModel::modelReset, this, &SetlistTableView::showSelection);
    connect(&tableModel_, &QAbstractItemModel::rowsInserted, this,
            &SetlistTableView::showSelection);
    connect(this, &QWidget::customContextMenuRequested, this, &SetlistTableView::openRowMenu);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The false matches Edit Choreography in the row menu; Edit MIDI Settings sends true.
        Q_EMIT songEditorRequested(index.data(SetlistTableModel::songIDRole).toUuid(), false);
    });
}

// Only watches the events: each one still goes on to QTableView. Mouse and hover events are
// unrelated classes, so the type decides the cast.
bool SetlistTableView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const QPoint position = event->type() == QEvent::MouseMove
                                    ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                    : static_cast<QHoverEvent*>(event)->position().toPoint();
        const QModelIndex index = indexAt(position);
        // Off the cells the index is invalid and its column is -1, which matches neither badge and
        // so ends the hover.
        const bool isBadge = index.column() == SetlistTableModel::stateColumn ||
                             index.column() == SetlistTableModel::modeColumn;
        badgeHover_->setHovered(isBadge ? index : QModelIndex());
        break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave:
        badgeHover_->setHovered({});
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void SetlistTableView::configureColumns() {
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    // The header has one minimum for all columns, so it takes the action column's 30, the
    // smallest. The larger minimums are enforced by clampColumn.
    header->setMinimumSectionSize(columnWidths[SetlistTableModel::actionColumn].minimum);
    // The narrowest widths leave the most to the source, which takes the rest; the others can
    // be widened up to their largest.
    for (int column = 0; column < SetlistTableModel::columnTotal; ++column)
        header->resizeSection(column, columnWidths[column].minimum);
    header->setSectionResizeMode(SetlistTableModel::sourceColumn, QHeaderView::Stretch);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { clampColumn(column, size); });
}

// Dragging the note column to 95 gives min(95, 80) = 80, so the section is set back to 80. That
// resize signals again and calls this with 80, which equals its clamped value, and the exchange
// ends.
void SetlistTableView::clampColumn(int column, int size) {
    const ColumnWidth& width = columnWidths[column];
    const int clamped =
        std::max(width.minimum, width.maximum > 0 ? std::min(size, width.maximum) : size);
    if (clamped != size)
        horizontalHeader()->resizeSection(column, clamped);
}

void SetlistTableView::cellPressed(const QModelIndex& index) {
    if (!index.data(SetlistTableModel::isActionEnabledRole).toBool())
        return;
    const QUuid songID = index.data(SetlistTableModel::songIDRole).toUuid();
    switch (index.column()) {
    case SetlistTableModel::stateColumn:
        videoModel_.arming().toggleArm(songID);
        return;
    case SetlistTableModel::modeColumn:
        return commands_.toggleLoop(songID);
    case SetlistTableModel::actionColumn:
        // The state is read at the moment of the press, so the one button stops a playing song and
        // previews any other.
        if (tableModel_.songAt(index.row()).state == ClipState::playing)
            return commands_.stop();
        return commands_.preview(songID);
    case SetlistTableModel::sourceColumn: {
        SourceMenu menu(commands_, menus_, fileDialogs_, tableModel_.songAt(index.row()), this);
        connect(&menu, &SourceMenu::videoChosen, this,
                [this](const AddedVideo& video) { Q_EMIT videosAdded({video}); });
        // exec() returns only when the menu has closed, so the menu can live on the stack.
        menu.exec(viewport()->mapToGlobal(visualRect(index).bottomLeft()));
        return;
    }
    default:
        return;
    }
}

void SetlistTableView::showSelection() {
    // The select() below emits selectionChanged, and the flag makes takeSelection ignore it.
    // Gathering all rows first means one selection change rather than one for each row.
    isShowingSelection_ = true;
    QItemSelection shown;
    for (int row = 0; row < tableModel_.rowCount(); ++row)
        if (selection_.contains(tableModel_.songAt(row).id))
            shown.select(tableModel_.index(row, 0),
                         tableModel_.index(row, SetlistTableModel::columnTotal - 1));
    selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    isShowingSelection_ = false;
}

void SetlistTableView::takeSelection() {
    if (isShowingSelection_)
        return;
    // Starting from the present ids keeps songs the search hides. With A, B and C selected and C
    // hidden, clicking A alone removes B and leaves A and C.
    QSet<QUuid> ids = selection_.ids();
    for (int row = 0; row < tableModel_.rowCount(); ++row) {
        const QUuid songID = tableModel_.songAt(row).id;
        if (selectionModel()->isRowSelected(row))
            ids.insert(songID);
        else
            ids.remove(songID);
    }
    // setIDs() emits even for an equal set, so the comparison spares listeners a signal that
    // brings nothing new.
    if (ids != selection_.ids())
        selection_.setIDs(ids);
}

void SetlistTableView::openRowMenu(const QPoint& position) {
    const QModelIndex index = indexAt(position);
    QSet<QUuid> songIDs;
    QUuid clickedID;
    if (index.isValid()) {
        clickedID = index.data(SetlistTableModel::songIDRole).toUuid();
        // A click on a selected song covers the whole selection, hidden songs included; a click on
        // another covers that song alone. On empty space the set stays empty and the id null, yet
        // the menu still opens.
        songIDs = selection_.contains(clickedID) ? selection_.ids() : QSet<QUuid>{clickedID};
    }
    QMenu* menu = rowMenu(songIDs, clickedID);
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(position));
}

QMenu* SetlistTableView::rowMenu(const QSet<QUuid>& songIDs, const QUuid& clickedID) {
    auto* menu = new QMenu(this);
    const QUuid target = clickedID;
    // Wraps an action so that it does nothing for a null id. The id is captured by value because
    // the menu outlives this call.
    const auto onTarget = [target](auto action) {
        return [target, action] {
            if (!target.isNull())
                action(target);
        };
    };
    menu->addAction(tr("Edit Choreography"), this,
                    onTarget([this](const QUuid& id) { Q_EMIT songEditorRequested(id, false); }));
    menu->addAction(tr("Edit MIDI Settings"), this,
                    onTarget([this](const QUuid& id) { Q_EMIT songEditorRequested(id, true); }));
    menu->addSeparator();
    menu->addAction(tr("Preview"), this,
                    onTarget([this](const QUuid& id) { commands_.preview(id); }));
    menu->addSeparator();
    menu->addAction(tr("Arm"), this, onTarget([this](const QUuid& id) { commands_.arm(id); }));
    menu->addAction(tr("Disarm"), this,
                    onTarget([this](const QUuid& id) { commands_.disarm(id); }));
    menu->addSeparator();
    // Only Delete works on the whole set. With three songs selected, Preview plays the clicked one
    // while Delete removes all three.
    QAction* remove =
        menu->addAction(tr("Delete"), this, [this, songIDs] { commands_.deleteSongs(songIDs); });
    // Read once, as the menu is built; the entry does not follow later changes while the menu is
    // open.
    remove->setEnabled(videoModel_.editor().takesEdits());
    return menu;
}
