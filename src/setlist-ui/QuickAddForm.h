#pragma once

#include "playback/AddedVideo.h"

#include "sources/GeneratorType.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class EventLog;
class FileDialogs;
class Setlist;
class SetlistEditCommands;
class SetlistEditor;
struct SetlistMenuEntry;
struct Song;

// What Quick Add holds and does: the texts of its Note and Stop fields, the loop or one-shot
// choice, and the adding of songs at the end of the setlist with them.
//
// A song is added with the Note field's note (60 while the field holds no whole number) when
// that is a free MIDI note; otherwise nothing is added and the field shows why ("Invalid
// (0-127)", "Note in use"). The Stop field gives the new song its stop note when it holds a whole
// number in 0…127 ("0–127 or empty" otherwise refuses the add), and none when it holds no number.
// After each add the Note field moves on to the next free note, so that a series of adds takes
// consecutive notes with the same stop note and mode; so it does when a new setlist (a loaded
// project) takes the field's note. A song the setlist refuses (SetlistEditor: while a project is
// being read, or at the most songs a project may hold) is left out, and the editor says why. Each
// choice of the performer that adds songs is one step of the undo history. Main thread.
class QuickAddForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString noteText READ noteText WRITE setNoteText NOTIFY noteTextChanged)
    Q_PROPERTY(
        QString stopNoteText READ stopNoteText WRITE setStopNoteText NOTIFY stopNoteTextChanged)
    Q_PROPERTY(bool isLoopingSelected READ isLoopingSelected WRITE setLoopingSelected NOTIFY
                   isLoopingSelectedChanged)
    Q_PROPERTY(QString noteError READ noteError NOTIFY noteErrorChanged)
    Q_PROPERTY(QString stopNoteError READ stopNoteError NOTIFY stopNoteErrorChanged)

public:
    static constexpr int defaultNote = 60;

    QuickAddForm(Setlist& setlist, SetlistEditor& editor, SetlistEditCommands& commands,
                 EventLog& eventLog, FileDialogs& fileDialogs, QObject* parent = nullptr);

    QString noteText() const { return noteText_; }
    // A new text takes back the field's refusal.
    void setNoteText(const QString& text);
    QString stopNoteText() const { return stopNoteText_; }
    void setStopNoteText(const QString& text);
    bool isLoopingSelected() const { return isLoopingSelected_; }
    void setLoopingSelected(bool isLooping);
    // Why the last add was refused, empty when it was not.
    QString noteError() const { return noteError_; }
    QString stopNoteError() const { return stopNoteError_; }

    // The Note field read exactly as typed (no trimming); 60 when it holds no whole number.
    qint64 noteValue() const;
    // The Stop field, trimmed; none when it holds no whole number.
    std::optional<qint64> stopValue() const;

    // The stepper: the note value moved by the steps, kept within 0…127, written as the text.
    void stepNote(int steps);
    // A note taken by MIDI learn becomes the Note field's text; one outside 0…127 is ignored.
    void takeLearnedNote(int note);

    // Does what the Add menu's entry offers.
    void choose(const SetlistMenuEntry& entry);
    // The adds; each gives whether a song was added.
    bool addGenerator(GeneratorType type);
    bool addCustomGenerator(const QString& kernelName);
    bool addISFShader(const QString& shaderName);
    // Asks for video files and adds them in the order chosen.
    void pickVideoFiles();
    // Adds the dropped local video files, ordered by file name; everything else is logged as
    // left out.
    void addDroppedVideos(const QList<QUrl>& urls);

    // The smallest note above `note`, at most 127, that no song starts; else the lowest free
    // note from 0; else 127.
    static int nextFreeNote(int note, const QList<Song>& songs);

Q_SIGNALS:
    void noteTextChanged();
    void stopNoteTextChanged();
    void isLoopingSelectedChanged();
    void noteErrorChanged();
    void stopNoteErrorChanged();
    // Video files became songs, in the order they were added.
    void videosAdded(const QList<AddedVideo>& videos);

private:
    // Has the editor append one song with the note and the mode; whether it did.
    using Adder = std::function<bool(int note, bool isLooping)>;
    // What the fields give the next song.
    struct FieldNotes {
        int note;
        std::optional<int> stopNote;
    };

    // The fields read for the next song; none when one refuses its text, which it then shows.
    std::optional<FieldNotes> checkFields();
    // The common add: has the adder append one song with the note and the mode, gives it the
    // stop note and moves the Note field on; false when the setlist refused the song.
    bool addSong(const Adder& adder, const FieldNotes& notes);
    // One song added by one choice: the fields checked, addSong, and its undo step.
    bool addOneSong(const Adder& adder);
    void addVideoFiles(const QList<QUrl>& urls);
    // The whole setlist was replaced: a note it uses moves the field on.
    void leaveUsedNote();
    void setNoteError(const QString& error);
    void setStopNoteError(const QString& error);

    Setlist& setlist_;
    SetlistEditor& editor_;
    SetlistEditCommands& commands_;
    EventLog& eventLog_;
    FileDialogs& fileDialogs_;
    QString noteText_ = QString::number(defaultNote);
    QString stopNoteText_;
    bool isLoopingSelected_ = true;
    QString noteError_;
    QString stopNoteError_;
};
