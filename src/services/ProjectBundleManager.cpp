/*
 * Runs bundle exports and imports on a worker thread and publishes their state on the main thread.
 * exportBundle() and importBundle() hand a job to start(), whose worker posts progress to apply()
 * and, at the end, one closing call that runs the completion, end() and workerFinished() in that
 * order. Each posted call carries the number its operation got from operation_, and apply() and
 * end() ignore a number that is no longer current. A joinable worker_ is what counts as busy, so
 * it must be joined before another operation can start.
 */
#include "services/ProjectBundleManager.h"

#include "audio/AudioMappingList.h"
#include "platform/AppIdentity.h"
#include "platform/Log.h"
#include "platform/UrlPaths.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "services/BundleArchiveWriter.h"
#include "services/BundleError.h"
#include "services/BundleExportPlan.h"
#include "services/BundleExportRequest.h"
#include "triggers/MidiEffectLists.h"

#include <QFileInfo>

namespace {

// How long the end of an operation (done, or failed with its error) stays on show.
constexpr double endStateSeconds = 1.5;

} // namespace

ProjectBundleManager::ProjectBundleManager(Links links, QObject* parent)
    : QObject(parent), links_(std::move(links)) {}

// Raising the flag first keeps the join short, as the work stops at its next check of it. The join
// is needed: destroying a joinable std::thread ends the program. cancelled_ is null until the
// first operation starts.
ProjectBundleManager::~ProjectBundleManager() {
    if (cancelled_)
        *cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Like the other setters here, this one emits even when the value is unchanged.
void ProjectBundleManager::setIsExporting(bool value) {
    isExporting_ = value;
    Q_EMIT isExportingChanged();
}

void ProjectBundleManager::setIsImporting(bool value) {
    isImporting_ = value;
    Q_EMIT isImportingChanged();
}

void ProjectBundleManager::setProgress(float value) {
    progress_ = value;
    Q_EMIT progressChanged();
}

void ProjectBundleManager::setCurrentFilename(std::optional<QString> value) {
    currentFilename_ = std::move(value);
    Q_EMIT currentFilenameChanged();
}

void ProjectBundleManager::setPhase(BundlePhase value) {
    phase_ = value;
    Q_EMIT phaseChanged();
}

void ProjectBundleManager::setErrorMessage(std::optional<QString> value) {
    errorMessage_ = std::move(value);
    Q_EMIT errorMessageChanged();
}

void ProjectBundleManager::reset() {
    setIsExporting(false);
    setIsImporting(false);
    setProgress(0);
    setCurrentFilename(std::nullopt);
    setPhase(BundlePhase::idle);
    setErrorMessage(std::nullopt);
}

// Does not wait for the worker, so isBusy() stays true until the worker's closing call arrives and
// joins it. Example: an export started as operation 1 is cancelled, operation_ becomes 2, and
// whatever still arrives marked 1 is ignored.
void ProjectBundleManager::cancel() {
    if (cancelled_)
        *cancelled_ = true;
    ++operation_; // whatever the worker still reports is dropped
    resetLater_.cancel();
    // Must come before reset(), which clears isImporting_ and with it the knowledge that the
    // setlist is locked.
    if (isImporting_)
        links_.videoModel.project().setImporting(false);
    reset();
}

// Everything the export needs from the managers is copied into the request here, on the main
// thread; the worker then works from its own copy and does not touch the live setlist.
bool ProjectBundleManager::exportBundle(const QString& destination, bool includeOptimized) {
    if (isBusy())
        return false;
    VideoPlayerModel& model = links_.videoModel;
    BundleExportRequest request;
    request.project.songs = model.setlist().songs();
    // The playing song travels with its live effects; the setlist itself is not changed.
    const auto& playing = model.state().currentSong();
    if (links_.effectManager && playing)
        for (Song& song : request.project.songs)
            if (song.id == playing->id)
                song.effectState = links_.effectManager->captureSnapshot();
    if (links_.audioEngine)
        request.project.audioMappings = links_.audioEngine->mappings();
    if (links_.midiEffectEngine) {
        request.project.midiEffectPresets = links_.midiEffectEngine->presets();
        request.project.midiEffectMappings = links_.midiEffectEngine->mappings();
    }
    for (const Song& song : request.project.songs) {
        if (song.isGeneratorSong())
            continue;
        // Access to the video is held just long enough to learn its path, then released. A video
        // that cannot be resolved gets no entry in videoSources.
        if (const auto url = model.access().resolvePlaybackURL(song)) {
            request.videoSources.insert(song.id, url->toLocalFile());
            model.access().releaseSongAccess(song.id);
        }
        if (!includeOptimized)
            continue;
        // The optimised copy is looked up by the resolved path, or by the song's own URL when
        // resolving gave nothing.
        if (const auto copy = model.optimizedCopies().existingOptimizedPath(
                request.videoSources.value(song.id, song.url.toLocalFile())))
            request.optimizedCopies.insert(song.id, *copy);
    }
    request.includeOptimized = includeOptimized;
    request.generatorsFolder = links_.generatorsFolder;
    request.appVersion = appVersionString();
    request.createdAt = QDateTime::currentDateTimeUtc();

    setIsExporting(true);
    setPhase(BundlePhase::collectingFiles);
    setProgress(0);
    setErrorMessage(std::nullopt);
    start(
        [request, destination](const std::atomic<bool>& cancelled,
                               const BundleProgressReport& report) {
            // An export has nothing to complete on the main thread, so the function returned below
            // is empty and the closing call skips it.
            BundleArchiveWriter::write(destination, BundleExportPlan::make(request).entries(),
                                       cancelled, report);
            return std::function<void()>();
        },
        QStringLiteral("export"),
        QStringLiteral("Bundle exported to %1").arg(QFileInfo(destination).fileName()));
    return true;
}

bool ProjectBundleManager::importBundle(const QString& bundle, const QString& destinationFolder) {
    if (isBusy())
        return false;
    // The setlist takes no edits until the import ends: its project would replace them.
    links_.videoModel.project().setImporting(true);
    setIsImporting(true);
    setPhase(BundlePhase::extractingBundle);
    setProgress(0);
    setErrorMessage(std::nullopt);
    // The folders are read now, on the main thread, and captured by value for the worker.
    start(
        [this, bundle, destinationFolder,
         folders = BundleImporter::Folders{links_.generatorsFolder,
                                           links_.videoModel.optimizedCopies().outputDirectory()}](
            const std::atomic<bool>& cancelled, const BundleProgressReport& report) {
            auto result =
                BundleImporter::run(bundle, destinationFolder, folders, cancelled, report);
            // Must run before the project is moved into prepare() below, because it reads the
            // songs from it.
            bookmarkVideos(result.project.songs, cancelled, report);
            // Made ready here too, so that the main thread only puts the setlist in place.
            return std::function<void()>(
                [this, prepared = links_.videoModel.project().prepare(std::move(result.project)),
                 name = result.projectName, logLines = result.logLines] {
                    adoptImport(prepared, name, logLines);
                });
        },
        QStringLiteral("import"),
        QStringLiteral("Bundle imported from %1").arg(QFileInfo(bundle).fileName()));
    return true;
}

// Throws BundleCancelled when the flag is raised between two videos, which start() turns into a
// cancelled end.
void ProjectBundleManager::bookmarkVideos(const QList<Song>& songs,
                                          const std::atomic<bool>& cancelled,
                                          const BundleProgressReport& report) const {
    report({BundlePhase::creatingBookmarks, 0, {}});
    VideoAccess& access = links_.videoModel.access();
    // Counts the same songs the loop handles. When there are none, the loop skips every song and
    // the division by videoCount is not reached.
    const auto videoCount = std::count_if(songs.cbegin(), songs.cend(),
                                          [](const Song& song) { return !song.isGeneratorSong(); });
    qsizetype done = 0;
    int reportedPercent = 0;
    for (const Song& song : songs) {
        if (song.isGeneratorSong())
            continue;
        if (cancelled)
            throw BundleCancelled();
        if (isExistingLocalFile(song.url))
            access.bookmarkVideo(song.id, song.url);
        // A video whose file is missing still counts as done, so progress ends at 1. With 400
        // videos the first three give 0.25, 0.5 and 0.75 percent, which all truncate to 0 and send
        // no report.
        const float progress = float(++done) / float(videoCount);
        // At most a report a percent: the main thread takes each one in a turn of its own.
        if (const int percent = int(progress * 100); percent != reportedPercent) {
            reportedPercent = percent;
            report({BundlePhase::creatingBookmarks, progress, lastPathComponent(song.url)});
        }
    }
}

// Runs on the main thread while the setlist is still locked, since end() unlocks it only
// afterwards.
void ProjectBundleManager::adoptImport(const ProjectDocument::PreparedProject& prepared,
                                       const QString& name, const QStringList& logLines) {
    links_.videoModel.project().adoptProject(prepared, name,
                                             QStringLiteral("Imported bundle: %1 (%2 songs)")
                                                 .arg(name)
                                                 .arg(prepared.project.songs.size()),
                                             links_.audioEngine, links_.midiEffectEngine);
    for (const QString& line : logLines)
        links_.videoModel.appendLog(line, line.startsWith(QLatin1String("ERROR")));
}

// Call only when no worker is joinable: assigning over a running std::thread ends the program.
void ProjectBundleManager::start(Work work, const QString& noun, const QString& doneLine) {
    // The previous operation's end state may still be on show; its pending reset would wipe the
    // state of this one.
    resetLater_.cancel();
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 operation = ++operation_;
    // The worker shares ownership of the flag, so it keeps reading its own one even after a later
    // start() makes another.
    worker_ = std::thread([this, work = std::move(work), cancelled = cancelled_, operation, noun,
                           doneLine] {
        // Called on the worker; the step is copied and queued, so the properties change on the
        // main thread alone.
        const BundleProgressReport report = [this, operation](const BundleProgress& step) {
            QMetaObject::invokeMethod(
                this, [this, operation, step] { apply(operation, step); }, Qt::QueuedConnection);
        };
        std::function<void()> completion;
        std::optional<QString> failure;
        bool wasCancelled = false;
        // An exception that left the thread's function would end the program, so the outcome is
        // turned into values for the closing call.
        try {
            completion = work(*cancelled, report);
        } catch (const BundleCancelled&) {
            wasCancelled = true;
        } catch (const BundleError& error) {
            failure = error.message();
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        // Posted last, and queued calls arrive in order, so it comes after all progress reports.
        // The number is checked before the completion runs, so an import cancelled after its files
        // were unpacked does not replace the setlist.
        QMetaObject::invokeMethod(
            this,
            [this, completion, failure, wasCancelled, operation, noun, doneLine] {
                if (completion && operation == operation_)
                    completion();
                end(operation, failure, wasCancelled, noun, doneLine);
                workerFinished();
            },
            Qt::QueuedConnection);
    });
}

void ProjectBundleManager::apply(quint64 operation, const BundleProgress& step) {
    if (operation != operation_)
        return;
    if (phase_ != step.phase)
        setPhase(step.phase);
    setProgress(step.progress);
    setCurrentFilename(step.currentFilename);
}

void ProjectBundleManager::end(quint64 operation, const std::optional<QString>& failure,
                               bool wasCancelled, const QString& noun, const QString& doneLine) {
    if (operation != operation_)
        return; // cancelled: the state went back to idle then
    // Unlocks the setlist on each outcome, before any reset() clears isImporting_.
    if (isImporting_)
        links_.videoModel.project().setImporting(false);
    if (wasCancelled) {
        qCInfo(Log::playback()).noquote() << QStringLiteral("Bundle %1 cancelled").arg(noun);
        reset();
        return;
    }
    if (failure) {
        setPhase(BundlePhase::failed);
        setErrorMessage(*failure);
        // The card shows the reason for a moment only; the event log keeps it.
        const QString line = QStringLiteral("Bundle %1 failed: %2").arg(noun, *failure);
        links_.videoModel.appendLog(line, true);
        qCWarning(Log::playback()).noquote() << line;
    } else {
        setPhase(BundlePhase::done);
        qCInfo(Log::playback()).noquote() << doneLine;
    }
    // isExporting_ or isImporting_ stays set until this reset, though the worker is joined right
    // after this method.
    resetLater_.schedule(endStateSeconds, [this] { reset(); });
}

// Called for cancelled operations too, whatever their number, or isBusy() would stay true for
// good. The closing call is the last thing the worker does, so the join hardly waits.
void ProjectBundleManager::workerFinished() {
    worker_.join();
    Q_EMIT busyChanged();
}
