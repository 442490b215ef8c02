#pragma once

#include "playback/ProjectFile.h"

#include <QFuture>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

class Arming;
class AudioMappingList;
class DeckController;
class EventLog;
class FileDialogs;
class MidiEffectLists;
class PlaybackState;
class Setlist;
class VideoAccess;
struct PlaybackLinks;

// The project file: saving the setlist with its collections, and loading one in its place, each
// through a file panel; and the name of the project last saved or loaded. Main thread, but for
// the reading of a project, which is done on a pool thread so that the show goes on meanwhile.
class ProjectDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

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

    // A project made ready to take the setlist's place: its songs idle, each video song with the
    // bookmark the settings hold for it (renewed when stale), how many of them need access
    // granted again, and the songs' stored form, which later edits are compared with.
    struct PreparedProject {
        ProjectFile project;
        qint64 songsNeedingReauthorization = 0;
        QJsonArray storedSongs;
    };

    explicit ProjectDocument(Parts parts, QObject* parent = nullptr);
    // Waits for a project still being read.
    ~ProjectDocument() override;

    // The panels the project commands ask with.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { fileDialogs_ = std::move(dialogs); }
    std::optional<QString> loadedProjectName() const { return loadedProjectName_; }
    // The setlist differs from the one last saved or loaded (at launch: from none), as a save
    // would store it: quitting now would lose it.
    bool hasUnsavedChanges() const;

    // Each engine is optional: without one, its lists are neither saved nor replaced.
    void saveProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    // Reads the chosen file on a pool thread and makes it ready there; in a later turn of the
    // main loop the project then takes the setlist's place, or the reason it cannot is logged
    // and nothing changes. A load chosen while another is read takes its place.
    void loadProject(AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    // A project chosen for a load, or a bundle being imported, is being read: once read it takes
    // the setlist's place, so the setlist takes no edits meanwhile (SetlistEditor).
    bool isLoading() const { return isLoading_ || isImporting_; }
    // A bundle's import, which reads its project elsewhere and hands it to adoptProject, began
    // (true) or ended, its project in place or not (false).
    void setImporting(bool isImporting);
    // Makes a project ready on the calling thread, which may be any: it touches only the
    // settings store (stale bookmarks are renewed there) and the file system.
    PreparedProject prepare(ProjectFile project) const;
    // Puts a project read elsewhere (an unpacked bundle) in place of the setlist, by the rules of
    // loading one, under the given name; `logLine` goes to the event log once it is in place.
    void adoptProject(const PreparedProject& prepared, const QString& name, const QString& logLine,
                      AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);

Q_SIGNALS:
    void loadedProjectNameChanged();
    void isLoadingChanged();

private:
    void setLoadedProjectName(const QString& name);
    void setIsLoading(bool value);
    // The end of a load, on the main thread: the project read, or the reason it was not.
    void finishLoading(const QUrl& url, const std::variant<PreparedProject, QString>& outcome,
                       AudioMappingList* audioEngine, MidiEffectLists* midiEffectEngine);
    // The setlist as it stands now is the one on disk.
    void markSaved();

    Parts parts_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    std::optional<QString> loadedProjectName_;
    // The stored form of the songs last saved or loaded.
    QJsonArray savedSongs_;
    bool isLoading_ = false;
    bool isImporting_ = false;
    // The load whose project is awaited; the result of an earlier one is dropped.
    quint64 load_ = 0;
    // The pool threads' readings not known to be finished, waited for at the end.
    QList<QFuture<void>> readers_;
};
