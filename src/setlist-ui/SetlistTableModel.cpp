/*
 * Presents the setlist as table rows through an index map: rows_ holds the setlist position of
 * each song that passes the search, and a row finds its song through it. Without a search, songs
 * added or removed become single-row changes; with one, the map is rebuilt in a full reset.
 * triggerNotes_ remembers the notes last seen, so that a new note, which can alter the warnings of
 * other rows, is told from a mere change of state. Edits leave through the commands or the editor,
 * and setData itself announces nothing: the rows follow when the setlist signals the change.
 */
#include "setlist-ui/SetlistTableModel.h"

#include "playback/PlaybackSettings.h"
#include "playback/Setlist.h"
#include "playback/SetlistEditor.h"
#include "setlist-ui/NoteRules.h"
#include "setlist-ui/SetlistBadge.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistSearch.h"
#include "ui/StageStyle.h"

#include <QFileInfo>

namespace {

// Asks the file system at each call, so a file that comes or goes shows only when the cell is next
// read. A URL that is not a local file gives an empty path and counts as missing.
bool isMissingVideo(const Song& song) {
    return !song.isGeneratorSong() && !QFileInfo::exists(song.url.toLocalFile());
}

} // namespace

// visibleIndexes() and triggerNotes() run while members are still being initialised, so setlist_
// and searchText_ must stay declared before rows_ and triggerNotes_.
SetlistTableModel::SetlistTableModel(const Setlist& setlist, const PlaybackSettings& settings,
                                     SetlistEditCommands& commands, SetlistEditor& editor,
                                     QObject* parent)
    : QAbstractTableModel(parent), setlist_(setlist), settings_(settings), commands_(commands),
      editor_(editor), rows_(visibleIndexes()), triggerNotes_(triggerNotes()) {
    connect(&setlist, &Setlist::songsChanged, this, &SetlistTableModel::reset);
    connect(&setlist, &Setlist::songsReordered, this, &SetlistTableModel::reset);
    connect(&setlist, &Setlist::songInserted, this, &SetlistTableModel::songInserted);
    connect(&setlist, &Setlist::songRemoved, this, &SetlistTableModel::songRemoved);
    connect(&setlist, &Setlist::songChanged, this, &SetlistTableModel::songChanged);
    connect(&settings, &PlaybackSettings::globalStopNoteChanged, this,
            &SetlistTableModel::notesChanged);
    // Whether edits are taken affects both the flags and isActionEnabledRole, so all cells are
    // announced as changed.
    connect(&editor, &SetlistEditor::takesEditsChanged, this, &SetlistTableModel::allRowsChanged);
}

void SetlistTableModel::setSearchText(const QString& searchText) {
    searchText_ = searchText;
    reset();
}

bool SetlistTableModel::isFiltered() const {
    return !SetlistSearch::isEmpty(searchText_);
}

// When the notes are 60, 61 and 72 and only the third song matches the search "72", the result is
// {2}: row 0 then shows setlist position 2.
QList<qsizetype> SetlistTableModel::visibleIndexes() const {
    QList<qsizetype> rows;
    const QList<Song>& songs = setlist_.songs();
    for (qsizetype i = 0; i < songs.size(); ++i)
        if (SetlistSearch::matches(songs.at(i), searchText_))
            rows.append(i);
    return rows;
}

QList<int> SetlistTableModel::triggerNotes() const {
    QList<int> notes;
    notes.reserve(setlist_.songs().size());
    for (const Song& song : setlist_.songs())
        notes.append(song.note);
    return notes;
}

// Both lists are replaced between the begin and end calls, so views never see rows of two
// different states. A reset also drops the view's selection, which SetlistTableView puts back from
// the ids.
void SetlistTableModel::reset() {
    beginResetModel();
    rows_ = visibleIndexes();
    triggerNotes_ = triggerNotes();
    endResetModel();
}

// Without a search the rows are the setlist itself, so a row comes and goes with its song.
void SetlistTableModel::songInserted(qsizetype index) {
    // With a search the new song may be hidden, and the positions of later songs in rows_ have
    // shifted, so the rows are built anew.
    if (isFiltered())
        return reset();
    // The setlist must already hold the song here: the rebuilt rows have to be exactly one longer
    // than before, as announced.
    beginInsertRows({}, int(index), int(index));
    rows_ = visibleIndexes();
    triggerNotes_ = triggerNotes();
    endInsertRows();
    // Stop note warnings are worked out against the whole list, so another song can change them in
    // rows it does not touch.
    notesChanged();
}

void SetlistTableModel::songRemoved(qsizetype index) {
    if (isFiltered())
        return reset();
    // The song must already be gone from the setlist, so that the rebuilt rows are one shorter.
    beginRemoveRows({}, int(index), int(index));
    rows_ = visibleIndexes();
    triggerNotes_ = triggerNotes();
    endRemoveRows();
    notesChanged();
}

void SetlistTableModel::songChanged(qsizetype index) {
    // The result is -1 for a song the search hides.
    const int row = int(rows_.indexOf(index));
    const bool isShown = SetlistSearch::matches(setlist_.songs().at(index), searchText_);
    // The change made the song start or stop matching, as when "Intro" is renamed "Finale" during
    // a search for "intro". A row then appears or vanishes, which dataChanged cannot express.
    if ((row >= 0) != isShown)
        return reset();
    if (row >= 0)
        Q_EMIT dataChanged(this->index(row, 0), this->index(row, columnTotal - 1));
    // This is reached for hidden songs too, since their notes count in the warnings of the rows
    // shown.
    const int note = setlist_.songs().at(index).note;
    if (triggerNotes_.value(index) != note) {
        triggerNotes_[index] = note;
        notesChanged();
    }
}

void SetlistTableModel::notesChanged() {
    // Without rows the last row would be -1, which makes no valid index.
    if (rows_.isEmpty())
        return;
    Q_EMIT dataChanged(index(0, noteColumn), index(int(rows_.size()) - 1, stopColumn));
}

void SetlistTableModel::allRowsChanged() {
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, columnTotal - 1));
}

// The row must be in range, as nothing is checked here. The reference is good only until the
// setlist changes.
const Song& SetlistTableModel::songAt(int row) const {
    return setlist_.songs().at(rows_.at(row));
}

int SetlistTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SetlistTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnTotal;
}

QVariant SetlistTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the order of Column, with an empty one for the action column. They are
    // translated once, at the first call, and keep that language.
    static const QStringList titles{tr("Note"),  tr("Stop"), tr("Name"), tr("Source"),
                                    tr("State"), tr("Mode"), QString()};
    return titles.value(section);
}

Qt::ItemFlags SetlistTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const bool isTextColumn = index.column() == noteColumn || index.column() == stopColumn ||
                              index.column() == nameColumn;
    if (isTextColumn && editor_.takesEdits())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SetlistTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Song& song = songAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    // An editor starts from the text shown, so a song without a stop note gives it an empty
    // string.
    case Qt::EditRole:
        return displayData(song, column);
    case Qt::ToolTipRole:
        return toolTipData(song, column);
    case Qt::TextAlignmentRole:
        if (column == noteColumn || column == stopColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // Each column answers with the id, so a caller may ask whichever cell was pressed.
    case songIDRole:
        return song.id;
    case symbolRole:
        if (column == sourceColumn && song.isGeneratorSong())
            return QStringLiteral("sparkles");
        if (column == sourceColumn && isMissingVideo(song))
            return QStringLiteral("exclamationmark.triangle.fill");
        if (column == actionColumn)
            return song.state == ClipState::playing ? QStringLiteral("stop.circle.fill")
                                                    : QStringLiteral("play.circle.fill");
        return {};
    case colourRole:
        if (column == stateColumn)
            return SetlistBadge::forState(song.state).colour;
        if (column == modeColumn)
            return SetlistBadge::forMode(song.isLooping).colour;
        // Red belongs to the missing-file triangle, the only symbol a video source can have.
        if (column == sourceColumn)
            return song.isGeneratorSong() ? StageStyle::accent : StageStyle::red;
        if (column == actionColumn && song.state == ClipState::playing)
            return StageStyle::red;
        return {};
    case warningRole:
    case Qt::AccessibleDescriptionRole:
        if (const auto sentence = warning(song, column))
            return *sentence;
        return {};
    case isActionEnabledRole:
        return isActionEnabled(song, column);
    case isDimmedRole:
        return column == sourceColumn && isMissingVideo(song);
    default:
        return {};
    }
}

QVariant SetlistTableModel::displayData(const Song& song, int column) const {
    switch (column) {
    case noteColumn:
        return QString::number(song.note);
    case stopColumn:
        return song.stopNote ? QString::number(*song.stopNote) : QString();
    case nameColumn:
        return song.name;
    case sourceColumn:
        return song.displayName();
    case stateColumn:
        return SetlistBadge::forState(song.state).word;
    case modeColumn:
        return SetlistBadge::forMode(song.isLooping).word;
    default:
        return {};
    }
}

std::optional<QString> SetlistTableModel::warning(const Song& song, int column) const {
    if (column == noteColumn)
        return NoteRules::triggerNoteWarning(song.note, settings_.globalStopNote());
    if (column == stopColumn)
        return NoteRules::stopNoteWarning(song, setlist_.songs(), settings_.globalStopNote());
    return std::nullopt;
}

// Arming needs a song that does not play; the mode and the source are edits of the setlist.
bool SetlistTableModel::isActionEnabled(const Song& song, int column) const {
    switch (column) {
    case stateColumn:
        return song.state != ClipState::playing;
    case modeColumn:
    case sourceColumn:
        return editor_.takesEdits();
    // The note, stop and name cells also answer true, but the view's cellPressed does nothing for
    // them.
    default:
        return true;
    }
}

QVariant SetlistTableModel::toolTipData(const Song& song, int column) const {
    switch (column) {
    case noteColumn:
    case stopColumn:
        if (const auto sentence = warning(song, column))
            return *sentence;
        return {};
    case stateColumn:
        return song.state == ClipState::armed ? tr("Disarm") : tr("Arm (preload into memory)");
    case modeColumn:
        return tr("Click to toggle Loop/One-Shot");
    case actionColumn:
        return song.state == ClipState::playing ? tr("Stop") : tr("Preview");
    default:
        return {};
    }
}

bool SetlistTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rows_.size())
        return false;
    const Song& song = songAt(index.row());
    // The id is copied because song refers into the setlist, which the calls below may change.
    const QUuid songID = song.id;
    switch (index.column()) {
    case noteColumn:
        // toInt() gives 0 for text that is no number, so a checked number has to arrive here. The
        // true returned means the value was passed on, not that it was accepted.
        commands_.changeNote(songID, value.toInt());
        return true;
    case stopColumn:
        editor_.setStopNote(songID,
                            value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
        return true;
    case nameColumn: {
        const QString name = value.toString().trimmed();
        // An editor closed without a real change makes no edit: a name that differs only by outer
        // spaces is trimmed first and then equals the old one.
        if (!name.isEmpty() && name != song.name)
            editor_.renameSong(songID, name);
        return true;
    }
    default:
        return false;
    }
}
