/*
 * Turns the two note fields and the mode into songs at the end of the setlist. Every add passes
 * through checkFields, which validates the fields or shows a refusal, and addSong, which runs the
 * editor's call, sets the stop note and moves the Note field on. Single adds and video batches
 * differ in what surrounds this: a batch repeats it per file. The new songs' ids then go to the
 * edit commands in one call.
 */
#include "setlist-ui/QuickAddForm.h"

#include "platform/FileDialogs.h"
#include "platform/UrlPaths.h"
#include "playback/EventLog.h"
#include "playback/Setlist.h"
#include "playback/SetlistEditor.h"
#include "setlist-ui/NoteRules.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/VideoFiles.h"
#include "triggers/NoteText.h"

#include <QSet>

#include <algorithm>

QuickAddForm::QuickAddForm(Setlist& setlist, SetlistEditor& editor, SetlistEditCommands& commands,
                           EventLog& eventLog, FileDialogs& fileDialogs, QObject* parent)
    : QObject(parent), setlist_(setlist), editor_(editor), commands_(commands), eventLog_(eventLog),
      fileDialogs_(fileDialogs) {
    connect(&setlist_, &Setlist::songsChanged, this, &QuickAddForm::leaveUsedNote);
}

// The text is stored and announced before the refusal is cleared, so a listener to noteTextChanged
// can still see the old error. The error's signal is sent only if there was one.
void QuickAddForm::setNoteText(const QString& text) {
    noteText_ = text;
    Q_EMIT noteTextChanged();
    if (!noteError_.isEmpty())
        setNoteError({});
}

void QuickAddForm::setStopNoteText(const QString& text) {
    stopNoteText_ = text;
    Q_EMIT stopNoteTextChanged();
    if (!stopNoteError_.isEmpty())
        setStopNoteError({});
}

void QuickAddForm::setLoopingSelected(bool isLooping) {
    isLoopingSelected_ = isLooping;
    Q_EMIT isLoopingSelectedChanged();
}

void QuickAddForm::setNoteError(const QString& error) {
    noteError_ = error;
    Q_EMIT noteErrorChanged();
}

void QuickAddForm::setStopNoteError(const QString& error) {
    stopNoteError_ = error;
    Q_EMIT stopNoteErrorChanged();
}

// A whole number outside 0…127 is returned as it is, for checkFields to refuse; only unreadable
// text falls back.
qint64 QuickAddForm::noteValue() const {
    return NoteText::parse(noteText_, NoteText::Trim::none).value_or(defaultNote);
}

std::optional<qint64> QuickAddForm::stopValue() const {
    return NoteText::parse(stopNoteText_, NoteText::Trim::whitespace);
}

void QuickAddForm::stepNote(int steps) {
    // Clamping after the step also brings back a typed number out of range: 500 stepped by -1
    // becomes 127.
    const qint64 stepped =
        std::clamp<qint64>(noteValue() + steps, NoteText::lowestNote, NoteText::highestNote);
    setNoteText(QString::number(stepped));
}

void QuickAddForm::takeLearnedNote(int note) {
    if (NoteText::isMidiNote(note))
        setNoteText(QString::number(note));
}

// With 61 and 62 taken, 60 leads to 63. From 127 the first loop has nothing to try and the search
// begins again at 0.
int QuickAddForm::nextFreeNote(int note, const QList<Song>& songs) {
    QSet<int> used;
    for (const Song& song : songs)
        used.insert(song.note);
    for (int next = note + 1; next <= NoteText::highestNote; ++next)
        if (next >= NoteText::lowestNote && !used.contains(next))
            return next;
    for (int next = NoteText::lowestNote; next <= NoteText::highestNote; ++next)
        if (!used.contains(next))
            return next;
    // Reached when all 128 notes are taken; checkFields then refuses 127 as in use.
    return NoteText::highestNote;
}

void QuickAddForm::leaveUsedNote() {
    const qint64 note = noteValue();
    const QList<Song>& songs = setlist_.songs();
    const bool isUsed = std::any_of(songs.cbegin(), songs.cend(),
                                    [note](const Song& song) { return song.note == note; });
    // The narrowing is harmless here, since the value has just equalled a song's int note.
    if (isUsed)
        setNoteText(QString::number(nextFreeNote(int(note), songs)));
}

// The Note field is checked first and ends the check when refused, so one call sets at most one
// error. On success the numbers are returned together, and addSong no longer depends on the texts.
std::optional<QuickAddForm::FieldNotes> QuickAddForm::checkFields() {
    const qint64 note = noteValue();
    // The new song has no id yet, so the null id is passed.
    if (const auto error = NoteRules::triggerNoteError(note, QUuid(), setlist_.songs())) {
        setNoteError(*error);
        return std::nullopt;
    }
    const auto stop = stopValue();
    // Text without a number is no refusal here but means no stop note, whereas 300 is refused.
    if (const auto error = stop ? NoteRules::stopNoteError(stop) : std::nullopt) {
        setStopNoteError(*error);
        return std::nullopt;
    }
    return FieldNotes{int(note), stop ? std::optional<int>(int(*stop)) : std::nullopt};
}

// Needs notes that checkFields has passed. When the adder fails, the field keeps its note for the
// next try.
bool QuickAddForm::addSong(const Adder& adder, const FieldNotes& notes) {
    if (!adder(notes.note, isLoopingSelected_))
        return false;
    // Relies on the adder having appended at the end, which makes the last song the new one.
    if (notes.stopNote)
        editor_.setStopNote(setlist_.songs().last().id, *notes.stopNote);
    // Counts on from the note just used, not from the field's text: after an add on 60 with 61
    // taken, the field shows 62.
    setNoteText(QString::number(nextFreeNote(notes.note, setlist_.songs())));
    return true;
}

bool QuickAddForm::addOneSong(const Adder& adder) {
    const auto notes = checkFields();
    if (!notes || !addSong(adder, *notes))
        return false;
    // Registered once the stop note is set, so the song is complete by then.
    commands_.registerAdded({setlist_.songs().last().id});
    return true;
}

// The results of the adds are dropped: a refusal already shows through the field's error or the
// editor.
void QuickAddForm::choose(const SetlistMenuEntry& entry) {
    switch (entry.kind) {
    case SetlistMenuEntry::Kind::videoFiles:
        return pickVideoFiles();
    case SetlistMenuEntry::Kind::builtInGenerator:
        addGenerator(entry.generator);
        return;
    case SetlistMenuEntry::Kind::customGenerator:
        addCustomGenerator(entry.name);
        return;
    case SetlistMenuEntry::Kind::isfShader:
        addISFShader(entry.name);
        return;
    case SetlistMenuEntry::Kind::divider:
        return;
    }
}

bool QuickAddForm::addGenerator(GeneratorType type) {
    return addOneSong(
        [&](int note, bool isLooping) { return editor_.addGeneratorSong(type, note, isLooping); });
}

bool QuickAddForm::addCustomGenerator(const QString& kernelName) {
    return addOneSong([&](int note, bool isLooping) {
        return editor_.addCustomGeneratorSong(kernelName, note, isLooping);
    });
}

bool QuickAddForm::addISFShader(const QString& shaderName) {
    return addOneSong(
        [&](int note, bool isLooping) { return editor_.addISFSong(shaderName, note, isLooping); });
}

// An empty choice ends in addVideoFiles without an undo step or a signal.
void QuickAddForm::pickVideoFiles() {
    addVideoFiles(fileDialogs_.chooseFilesToOpen(VideoFiles::nameFilters()));
}

void QuickAddForm::addDroppedVideos(const QList<QUrl>& urls) {
    const VideoFiles::Sorted dropped = VideoFiles::sortDropped(urls);
    // A local file is named by its last path component, any other URL in full.
    for (const QUrl& url : dropped.skipped)
        eventLog_.appendLog(
            tr("Skipped: %1 is not a video file")
                .arg(url.isLocalFile() ? lastPathComponent(url) : url.toDisplayString()));
    addVideoFiles(dropped.videos);
}

// A refused note refuses the files after it too: they would take the same note. A file the
// setlist refuses is told by the editor, and the next one is tried.
void QuickAddForm::addVideoFiles(const QList<QUrl>& urls) {
    QList<AddedVideo> added;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QUrl& url = urls.at(i);
        const auto addVideo = [&](int note, bool isLooping) {
            return editor_.addVideoSongs(url, note, isLooping);
        };
        // The fields are read again for each file because addSong has moved the note: three files
        // starting at 60 with 61 taken get 60, 62 and 63.
        if (const auto notes = checkFields()) {
            if (addSong(addVideo, *notes))
                added.append({url, setlist_.songs().last().id});
            // Also reached when the setlist refused the file; the note has not moved, so the next
            // file tries the same one.
            continue;
        }
        // Starts at the refused file itself, so it is logged along with those behind it. Files
        // added earlier in the batch stay.
        for (const QUrl& left : urls.mid(i))
            eventLog_.appendLog(tr("Not added: %1 (%2)")
                                    .arg(lastPathComponent(left),
                                         noteError_.isEmpty() ? stopNoteError_ : noteError_),
                                true);
        break;
    }
    if (added.isEmpty())
        return;
    QList<QUuid> songIDs;
    for (const AddedVideo& video : added)
        songIDs.append(video.songID);
    // One call with all the ids makes the batch a single undo step.
    commands_.registerAdded(songIDs);
    Q_EMIT videosAdded(added);
}
