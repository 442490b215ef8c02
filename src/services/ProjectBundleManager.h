#pragma once

#include "platform/CancellableTask.h"
#include "playback/ProjectDocument.h"
#include "services/BundleImporter.h"
#include "services/BundlePhase.h"
#include "services/BundleProgress.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class AudioMappingList;
class EffectManager;
class MidiEffectLists;
class VideoPlayerModel;

// Exports the whole show (setlist, videos, the custom kernels the songs use, audio mappings and
// MIDI effect presets and mappings) into one ".corvanel" bundle, and imports one in place of the
// setlist. The file work runs on a worker thread, so playback, MIDI and OSC go on meanwhile;
// the manager lives on the main thread and publishes how far the operation has come. One
// operation at a time: a start while one runs is refused. The end state (done or failed, with
// its error) shows for 1.5 s, then everything returns to idle.
class ProjectBundleManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString currentFilename READ currentFilenameText NOTIFY currentFilenameChanged)
    Q_PROPERTY(BundlePhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)

public:
    // What the bundles carry besides the setlist; each engine is optional.
    struct Links {
        VideoPlayerModel& videoModel;
        EffectManager* effectManager = nullptr;
        AudioMappingList* audioEngine = nullptr;
        MidiEffectLists* midiEffectEngine = nullptr;
        QString generatorsFolder; // where the custom generator kernels live
    };

    explicit ProjectBundleManager(Links links, QObject* parent = nullptr);
    // Cancels a running operation and waits for its worker.
    ~ProjectBundleManager() override;

    const Links& links() const { return links_; }

    bool isExporting() const { return isExporting_; }
    bool isImporting() const { return isImporting_; }
    float progress() const { return progress_; }
    const std::optional<QString>& currentFilename() const { return currentFilename_; }
    BundlePhase phase() const { return phase_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    // An operation runs, or its worker is still finishing after a cancel.
    bool isBusy() const { return worker_.joinable(); }

    // Writes the bundle to `destination`. False, and nothing done, while an operation runs.
    bool exportBundle(const QString& destination, bool includeOptimized);
    // Unpacks the bundle into a new folder in `destinationFolder` and puts its project in place
    // of the setlist, which takes no edits until the import ends (ProjectDocument::isLoading).
    // False, and nothing done, while an operation runs.
    bool importBundle(const QString& bundle, const QString& destinationFolder);
    // Stops the running operation (nothing of it is kept) and returns to idle at once.
    void cancel();
    void reset();

Q_SIGNALS:
    void isExportingChanged();
    void isImportingChanged();
    void progressChanged();
    void currentFilenameChanged();
    void phaseChanged();
    void errorMessageChanged();
    // The worker has ended; isBusy() is false again.
    void busyChanged();

private:
    QString currentFilenameText() const { return currentFilename_.value_or(QString()); }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }

    void setIsExporting(bool value);
    void setIsImporting(bool value);
    void setProgress(float value);
    void setCurrentFilename(std::optional<QString> value);
    void setPhase(BundlePhase value);
    void setErrorMessage(std::optional<QString> value);

    // The work of one operation on the worker thread: it reads the cancel flag, reports its
    // progress, and returns what the main thread does to complete it (or nothing).
    using Work = std::function<std::function<void()>(const std::atomic<bool>& cancelled,
                                                     const BundleProgressReport& report)>;
    // `noun` names the operation in the log ("export", "import"); `doneLine` is logged when it
    // succeeds.
    void start(Work work, const QString& noun, const QString& doneLine);
    void apply(quint64 operation, const BundleProgress& step);
    void end(quint64 operation, const std::optional<QString>& failure, bool wasCancelled,
             const QString& noun, const QString& doneLine);
    void workerFinished();
    // On the worker, once the bundle is unpacked: a bookmark for each unpacked video.
    void bookmarkVideos(const QList<Song>& songs, const std::atomic<bool>& cancelled,
                        const BundleProgressReport& report) const;
    // The main thread's part of an import: the project, made ready, in place of the setlist.
    void adoptImport(const ProjectDocument::PreparedProject& prepared, const QString& name,
                     const QStringList& logLines);

    Links links_;
    bool isExporting_ = false;
    bool isImporting_ = false;
    float progress_ = 0;
    std::optional<QString> currentFilename_;
    BundlePhase phase_ = BundlePhase::idle;
    std::optional<QString> errorMessage_;

    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    quint64 operation_ = 0; // reports of an earlier operation are dropped
    CancellableTask resetLater_;
};
