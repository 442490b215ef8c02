#include "playback/ProjectDocument.h"

#include "audio/AudioMappingList.h"
#include "platform/AtomicFile.h"
#include "platform/DecodingError.h"
#include "platform/EncodingError.h"
#include "platform/FileDialogs.h"
#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "platform/WholeFile.h"
#include "playback/Arming.h"
#include "playback/DeckController.h"
#include "playback/EventLog.h"
#include "playback/PlaybackLinks.h"
#include "playback/PlaybackState.h"
#include "playback/ProjectFile.h"
#include "playback/Setlist.h"
#include "playback/VideoAccess.h"
#include "render/EffectManager.h"
#include "triggers/MidiEffectLists.h"

#include <QtConcurrent>

#include <variant>

namespace {

// A project file is text of a few megabytes at most; anything far larger is not one, and is
// refused before it is read into memory.
constexpr qint64 largestProjectFile = 512LL * 1024 * 1024;

// The reason the project could not be written, if it could not.
std::optional<QString> writeProject(const QString& path, const ProjectFile& project) {
    QString reason;
    try {
        if (AtomicFile::write(path, project.encode(), &reason))
            return std::nullopt;
    } catch (const EncodingError& error) {
        reason = error.message();
    }
    return reason;
}

// The decoded document, or the reason it cannot be read.
std::variant<ProjectFile, QString> readProject(const QString& path) {
    const WholeFile file = WholeFile::read(path, largestProjectFile);
    if (!file.isRead())
        return file.error();
    try {
        return ProjectFile::decode(file.bytes());
    } catch (const DecodingError& error) {
        return error.message();
    }
}

// Songs that no trigger can start are named one by one up to this many; the others are counted
// in one line, so that a file full of them neither floods the event log nor holds the main
// thread with a line each.
constexpr qsizetype mostNamedUnreachableSongs = 10;

// The lines for the songs of a loaded setlist that no trigger can start: a note outside the
// MIDI range is refused rather than clamped (the nearest note may be another song's), and a
// video song's relative URL names no file. The songs stay as loaded, for the performer to edit.
QStringList unreachableSongLines(const QList<Song>& songs) {
    QStringList lines;
    qsizetype named = 0;
    qsizetype unnamed = 0;
    for (const Song& song : songs) {
        const bool isOutOfRange = song.note < 0 || song.note > 127;
        const bool isRelative = !song.isGeneratorSong() && song.url.isRelative();
        if (!isOutOfRange && !isRelative)
            continue;
        if (named == mostNamedUnreachableSongs) {
            ++unnamed;
            continue;
        }
        ++named;
        if (isOutOfRange)
            lines << QStringLiteral("ERROR: %1 has note %2, outside 0–127: no trigger plays it "
                                    "until its note is changed")
                         .arg(song.displayName())
                         .arg(song.note);
        if (isRelative)
            lines << QStringLiteral("ERROR: %1 names the relative path \"%2\": it cannot play "
                                    "until its file is chosen again")
                         .arg(song.displayName(), song.url.toString());
    }
    if (unnamed > 0)
        lines << QStringLiteral("ERROR: %1 more songs have a note outside 0–127 or a relative "
                                "path: they cannot play until they are edited")
                     .arg(unnamed);
    return lines;
}

// The songs as a project file stores them (the run-time state and bookmarks left out).
QJsonArray storedSongs(const QList<Song>& songs) {
    QJsonArray stored;
    for (const Song& song : songs)
        stored.append(song.toJson());
    return stored;
}

} // namespace

const QString ProjectDocument::projectFileFilter = QStringLiteral("JSON (*.json)");

ProjectDocument::ProjectDocument(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {}

void ProjectDocument::setLoadedProjectName(const QString& name) {
    loadedProjectName_ = name;
    Q_EMIT loadedProjectNameChanged();
}

bool ProjectDocument::hasUnsavedChanges() const {
    return storedSongs(parts_.setlist.songs()) != savedSongs_;
}

void ProjectDocument::markSaved() {
    savedSongs_ = storedSongs(parts_.setlist.songs());
}

void ProjectDocument::saveProject(AudioMappingList* audioEngine,
                                  MidiEffectLists* midiEffectEngine) {
    if (!fileDialogs_)
        return;
    const auto url =
        fileDialogs_->chooseFileToSave(QStringLiteral("Project.json"), {projectFileFilter});
    if (!url || url->isEmpty())
        return;

    // The live effects of the song on screen are committed into its setlist entry first.
    const auto& current = parts_.state.currentSong();
    if (parts_.links.effectManager && current) {
        const auto snapshot = parts_.links.effectManager->captureSnapshot();
        parts_.setlist.update(current->id, [&](Song& song) { song.effectState = snapshot; });
    }

    ProjectFile project;
    project.songs = parts_.setlist.songs();
    if (audioEngine)
        project.audioMappings = audioEngine->mappings();
    if (midiEffectEngine) {
        project.midiEffectPresets = midiEffectEngine->presets();
        project.midiEffectMappings = midiEffectEngine->mappings();
    }

    if (const auto failure = writeProject(url->toLocalFile(), project)) {
        qCWarning(Log::playback()).noquote()
            << QStringLiteral("Could not save the project to %1: %2")
                   .arg(url->toLocalFile(), *failure);
        parts_.eventLog.appendLog(QStringLiteral("ERROR: Could not save project - ") + *failure,
                                  true);
        return;
    }
    markSaved();
    setLoadedProjectName(lastPathComponentWithoutExtension(*url));
    parts_.eventLog.appendLog(QStringLiteral("Saved project: %1 (%2 songs)")
                                  .arg(lastPathComponent(*url))
                                  .arg(project.songs.size()));
}

ProjectDocument::~ProjectDocument() {
    for (QFuture<void>& reader : readers_)
        reader.waitForFinished();
}

void ProjectDocument::setIsLoading(bool value) {
    isLoading_ = value;
    Q_EMIT isLoadingChanged();
}

void ProjectDocument::setImporting(bool isImporting) {
    isImporting_ = isImporting;
    Q_EMIT isLoadingChanged();
}

void ProjectDocument::loadProject(AudioMappingList* audioEngine,
                                  MidiEffectLists* midiEffectEngine) {
    if (!fileDialogs_)
        return;
    const auto url = fileDialogs_->chooseFileToOpen({projectFileFilter});
    if (!url || url->isEmpty())
        return;

    const quint64 load = ++load_;
    setIsLoading(true);
    readers_.removeIf([](const QFuture<void>& reader) { return reader.isFinished(); });
    // The document waits for this thread when it goes, so `this` outlives it.
    readers_.append(QtConcurrent::run([this, load, url = *url, audioEngine, midiEffectEngine] {
        std::variant<PreparedProject, QString> outcome;
        auto read = readProject(url.toLocalFile());
        if (auto* project = std::get_if<ProjectFile>(&read))
            outcome = prepare(std::move(*project));
        else
            outcome = std::get<QString>(read);
        QMetaObject::invokeMethod(
            this,
            [this, load, url, outcome, audioEngine, midiEffectEngine] {
                if (load != load_)
                    return; // a later load took its place
                setIsLoading(false);
                finishLoading(url, outcome, audioEngine, midiEffectEngine);
            },
            Qt::QueuedConnection);
    }));
}

void ProjectDocument::finishLoading(const QUrl& url,
                                    const std::variant<PreparedProject, QString>& outcome,
                                    AudioMappingList* audioEngine,
                                    MidiEffectLists* midiEffectEngine) {
    if (const auto* failure = std::get_if<QString>(&outcome)) {
        qCWarning(Log::playback()).noquote() << QStringLiteral("Could not load the project %1: %2")
                                                    .arg(url.toLocalFile(), *failure);
        parts_.eventLog.appendLog(QStringLiteral("ERROR: Could not load project - ") + *failure,
                                  true);
        return;
    }
    const PreparedProject& prepared = std::get<PreparedProject>(outcome);
    adoptProject(prepared, lastPathComponentWithoutExtension(url),
                 QStringLiteral("Loaded project v%1: %2 (%3 songs)")
                     .arg(prepared.project.version)
                     .arg(lastPathComponent(url))
                     .arg(prepared.project.songs.size()),
                 audioEngine, midiEffectEngine);
}

ProjectDocument::PreparedProject ProjectDocument::prepare(ProjectFile project) const {
    for (Song& song : project.songs)
        song = parts_.access.resolveSongBookmark(song);
    const qint64 needingReauthorization = parts_.access.refreshStaleBookmarks(project.songs);
    QJsonArray stored = storedSongs(project.songs);
    return {std::move(project), needingReauthorization, std::move(stored)};
}

void ProjectDocument::adoptProject(const PreparedProject& prepared, const QString& name,
                                   const QString& logLine, AudioMappingList* audioEngine,
                                   MidiEffectLists* midiEffectEngine) {
    // Nothing prepared for the old setlist survives: its armed song is disarmed and whatever
    // waited on the standby deck is taken off, before both decks stop.
    parts_.arming.forgetAll();
    parts_.controller.resetPlayers();
    parts_.access.releaseAllAccess();

    const ProjectFile& project = prepared.project;
    parts_.setlist.setSongs(project.songs);
    savedSongs_ = prepared.storedSongs;

    // A collection the file lacks leaves the engine's own list as it is.
    if (audioEngine && project.audioMappings)
        audioEngine->setMappings(*project.audioMappings);
    if (midiEffectEngine && project.midiEffectPresets)
        midiEffectEngine->setPresets(*project.midiEffectPresets);
    if (midiEffectEngine && project.midiEffectMappings)
        midiEffectEngine->setMappings(*project.midiEffectMappings);

    setLoadedProjectName(name);
    parts_.eventLog.appendLog(logLine);
    for (const QString& line : unreachableSongLines(project.songs))
        parts_.eventLog.appendLog(line, true);
    parts_.access.setSongsNeedingReauthorization(prepared.songsNeedingReauthorization);
}
