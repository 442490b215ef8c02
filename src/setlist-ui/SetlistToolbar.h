#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class SetlistEditCommands;
class SetlistSelection;
class VideoPlayerModel;

// The row over the setlist table: the search field and the selection's commands (edit, arm,
// move up, move down, delete), enabled and explained by SetlistToolbarState. Ctrl+E asks for the
// editor whatever the selection; Alt+Up and Alt+Down work only while their buttons do.
class SetlistToolbar : public QWidget {
    Q_OBJECT

public:
    SetlistToolbar(VideoPlayerModel& videoModel, SetlistSelection& selection,
                   SetlistEditCommands& commands, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* armButton() const { return arm_; }
    QPushButton* moveUpButton() const { return moveUp_; }
    QPushButton* deleteButton() const { return delete_; }

Q_SIGNALS:
    void searchTextChanged(const QString& searchText);
    // The editor of the first selected song was asked for; nothing when none is selected.
    void songEditorRequested(const QUuid& songID, bool isMidiTab);

private:
    void refresh();
    void requestEditor();

    VideoPlayerModel& videoModel_;
    SetlistSelection& selection_;
    QLineEdit* search_;
    QPushButton* edit_;
    QPushButton* arm_;
    QPushButton* moveUp_;
    QPushButton* moveDown_;
    QPushButton* delete_;
};
