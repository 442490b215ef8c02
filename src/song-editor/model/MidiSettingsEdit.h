#pragma once

#include <QObject>
#include <QString>

#include <optional>

struct Song;

// The song's MIDI settings as the editor's MIDI tab edits them: its name, trigger note, optional
// stop note and looping flag, beside the values they had when the song was opened or last saved.
// They have no dirty flag of their own: a field set back to its saved value is clean again.
// Every setter announces its field and the change of hasMetadataChanges().
class MidiSettingsEdit : public QObject {
    Q_OBJECT

public:
    explicit MidiSettingsEdit(const Song& song, QObject* parent = nullptr);

    const QString& editName() const { return edited_.name; }
    void setEditName(const QString& name);
    int editNote() const { return edited_.note; }
    void setEditNote(int note);
    const std::optional<int>& editStopNote() const { return edited_.stopNote; }
    void setEditStopNote(std::optional<int> note);
    bool editIsLooping() const { return edited_.isLooping; }
    void setEditIsLooping(bool isLooping);

    // The stop note is the trigger note (the note then toggles the song).
    bool isStopNoteSameAsTrigger() const;
    // A field differs from the song as opened or last saved.
    bool hasMetadataChanges() const { return edited_ != saved_; }

    // The edited values are now the saved ones.
    void markSaved();
    // Every field back to its saved value.
    void revert();

Q_SIGNALS:
    void editNameChanged();
    void editNoteChanged();
    void editStopNoteChanged();
    void editIsLoopingChanged();
    // A field, or the values the fields are compared with, changed.
    void hasMetadataChangesChanged();

private:
    struct Fields {
        QString name;
        int note = 0;
        std::optional<int> stopNote;
        bool isLooping = false;
        bool operator==(const Fields&) const = default;
    };

    Fields edited_;
    Fields saved_;
};
