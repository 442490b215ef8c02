#pragma once

#include "ui/DialogHost.h"

#include <QObject>

#include <functional>
#include <memory>

class FileDialogs;
class ProjectBundleManager;
class QAction;
class VideoPlayerModel;

// The File menu's bundle commands. "Export Bundle…" (Ctrl+Shift+S) opens the export sheet (the
// project's name, or "Project", and the optimised copies off each time), then asks where to save
// the bundle and starts the export. "Import Bundle…" (Ctrl+Shift+O), whose project replaces the
// setlist, asks `mayReplaceSetlist` first, then for a bundle, then for the folder to unpack it in,
// and starts the import. Both are disabled while a bundle operation runs. The sheet opens over the
// host's window.
class BundleCommands : public QObject {
    Q_OBJECT

public:
    BundleCommands(ProjectBundleManager& manager, VideoPlayerModel& videoModel,
                   std::shared_ptr<FileDialogs> dialogs, DialogHost host,
                   std::function<bool()> mayReplaceSetlist, QObject* parent = nullptr);

    ProjectBundleManager& manager() const { return manager_; }
    QAction* exportBundle() const { return exportBundle_; }
    QAction* importBundle() const { return importBundle_; }

    void askToExport();
    void askToImport();

private:
    void exportAs(const QString& name, bool includeOptimized);
    void updateEnabled();

    ProjectBundleManager& manager_;
    VideoPlayerModel& videoModel_;
    std::shared_ptr<FileDialogs> dialogs_;
    DialogHost host_;
    std::function<bool()> mayReplaceSetlist_;
    QAction* exportBundle_;
    QAction* importBundle_;
};
