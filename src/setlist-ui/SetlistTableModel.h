#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <optional>

class PlaybackSettings;
class Setlist;
class SetlistEditCommands;
class SetlistEditor;
struct Song;

// The rows of the setlist table: the songs that pass the search, in setlist order, and what each
// column shows of them. It follows the setlist row by row (a song added, removed or changed
// touches its own row), so playing, arming and editing redraw only what they change.
//
// Edits come back through setData: a note through the undoable note command, a stop note and a
// name straight to the setlist editor. While the setlist takes no edits (a project being read:
// SetlistEditor::takesEdits) no cell is editable and the mode and source cells do nothing. Main
// thread.
class SetlistTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        noteColumn,
        stopColumn,
        nameColumn,
        sourceColumn,
        stateColumn,
        modeColumn,
        actionColumn,
        columnTotal
    };
    enum Role {
        songIDRole = Qt::UserRole, // the row's song id
        symbolRole,                // the symbol a cell shows beside or instead of its text
        colourRole,                // the colour of a badge or of a symbol
        warningRole,               // a note that collides with another, as a sentence (also the
                                   // cell's help text and accessible description)
        isActionEnabledRole,       // whether pressing the cell does something
        isDimmedRole,              // the source's file is missing
    };

    SetlistTableModel(const Setlist& setlist, const PlaybackSettings& settings,
                      SetlistEditCommands& commands, SetlistEditor& editor,
                      QObject* parent = nullptr);

    void setSearchText(const QString& searchText);
    QString searchText() const { return searchText_; }

    const Song& songAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Note and Stop take the value to write (an int, or an invalid variant for no stop note);
    // Name takes the text typed, trimmed here, and keeps the old name for an empty one.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant displayData(const Song& song, int column) const;
    QVariant toolTipData(const Song& song, int column) const;
    // The sentence of a note cell's warning triangle; none when its note collides with nothing.
    std::optional<QString> warning(const Song& song, int column) const;
    bool isActionEnabled(const Song& song, int column) const;
    void reset();
    void songInserted(qsizetype index);
    void songRemoved(qsizetype index);
    void songChanged(qsizetype index);
    // A note or the global stop note changed: other rows' warnings may change too.
    void notesChanged();
    // Every cell's edit state changed.
    void allRowsChanged();
    // Each song's trigger note, by setlist position: tells a song's new note from its other
    // changes (its state changes often and concerns its own row alone).
    QList<int> triggerNotes() const;
    QList<qsizetype> visibleIndexes() const;
    bool isFiltered() const;

    const Setlist& setlist_;
    const PlaybackSettings& settings_;
    SetlistEditCommands& commands_;
    SetlistEditor& editor_;
    QString searchText_;
    QList<qsizetype> rows_; // setlist position of each row
    QList<int> triggerNotes_;
};
