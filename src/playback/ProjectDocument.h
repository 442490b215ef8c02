#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Arming;
class AudioMappingList;
class DeckController;
class EventLog;
class FileDialogs;
class MidiEffectLists;
class PlaybackState;
class Setlist;
class VideoAccess;
struct ProjectFile;
struct PlaybackLinks;

// The project file: saving the setlist with its collections, and loading one in its place, each
// through a file panel; and the name of the project last saved or loaded. Main thread.
class ProjectDocument : public QObject {
    Q_OBJECT

public:
    // The file type the project panels offer.
    static const QString projectFileFilter;

    struct Parts {
        Setlist& setlist;
        VideoAccess& access;
        Arming& arming;
        DeckController& controller;
        const PlaybackState& state;
        const PlaybackLinks& links;
        EventLog& eventLog;
    };

    explicit ProjectDocument(Parts parts, QObject* parent = nullptr);

    // The panels the project commands ask with.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { fileDialogs_ = std::move(dialogs); }
    std::optional<QString> loadedProjectName() const { return loadedProjectName_; }
    // The setlist differs from the one last saved or loaded (at launch: from none), as a save
    // would store it: quitting now would lose it.
    bool hasUnsavedChanges() const;

    // Each engine is optional: without one, its lists are neither saved nor replaced.
    void saveProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    void loadProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    // Puts a project read elsewhere (an unpacked bundle) in place of the setlist, by the rules of
    // loading one, under the given name; `logLine` goes to the event log once it is in place.
    void adoptProject(const ProjectFile& project, const QString& name, const QString& logLine,
                      AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);

Q_SIGNALS:
    void loadedProjectNameChanged();

private:
    void setLoadedProjectName(const QString& name);
    // The setlist as it stands now is the one on disk.
    void markSaved();

    Parts parts_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    std::optional<QString> loadedProjectName_;
    // The stored form of the songs last saved or loaded.
    QJsonArray savedSongs_;
};
