#pragma once

#include "playback/AddedVideo.h"

#include <QTableView>

class BadgeHover;
class FileDialogs;
class SetlistCellDelegate;
class SetlistEditCommands;
class SetlistMenus;
class SetlistSelection;
class SetlistTableModel;
class VideoPlayerModel;

// The setlist table: one row per song that passes the search, with its note, stop note, name,
// source, state, mode and a preview or stop button. Its selection is the sidebar's set of song
// ids: the rows shown reflect it, and choosing rows changes only the shown part of it, so songs
// hidden by the search stay selected. A secondary click offers the row menu for the clicked row,
// or the whole selection when that row is part of it.
class SetlistTableView : public QTableView {
    Q_OBJECT

public:
    SetlistTableView(VideoPlayerModel& videoModel, SetlistTableModel& tableModel,
                     SetlistSelection& selection, SetlistEditCommands& commands,
                     const SetlistMenus& menus, FileDialogs& fileDialogs,
                     QWidget* parent = nullptr);

    SetlistTableModel& tableModel() const { return tableModel_; }
    const BadgeHover& badgeHover() const { return *badgeHover_; }
    // The row menu for the songs: Delete acts on all of them (while the setlist takes edits),
    // the other items on the clicked song (none for a click outside the rows).
    QMenu* rowMenu(const QSet<QUuid>& songIDs, const QUuid& clickedID);

Q_SIGNALS:
    // A song's editor was asked for (double-click, the row menu's edit items).
    void songEditorRequested(const QUuid& songID, bool isMidiTab);
    // "Choose Video…" gave a song another video file.
    void videosAdded(const QList<AddedVideo>& videos);

protected:
    // Tells the badges where the pointer is.
    bool viewportEvent(QEvent* event) override;

private:
    void configureColumns();
    void clampColumn(int column, int size);
    void cellPressed(const QModelIndex& index);
    // The set's selection shown in the rows (after a reset, a filter or a change of the set).
    void showSelection();
    // The rows chosen by the performer become the shown part of the set.
    void takeSelection();
    void openRowMenu(const QPoint& position);

    VideoPlayerModel& videoModel_;
    SetlistTableModel& tableModel_;
    SetlistSelection& selection_;
    SetlistEditCommands& commands_;
    const SetlistMenus& menus_;
    FileDialogs& fileDialogs_;
    BadgeHover* badgeHover_;
    SetlistCellDelegate* delegate_;
    bool isShowingSelection_ = false;
};
