/*
 * Carries the two bundle actions from the menu to the manager. Each command asks its questions in
 * turn, and a dismissed or empty answer ends it before the manager is called. The export sheet
 * opens without blocking, so exportAs, the second half, runs from its accepted signal, while the
 * import asks everything in one method. Both actions follow the manager's isBusy together, on
 * busyChanged and again right after an operation is started.
 */
#include "bundle-ui/BundleCommands.h"

#include "bundle-ui/BundleExportSheet.h"
#include "platform/FileDialogs.h"
#include "playback/VideoPlayerModel.h"
#include "services/BundleLayout.h"
#include "services/ProjectBundleManager.h"

#include <QAction>

BundleCommands::BundleCommands(ProjectBundleManager& manager, VideoPlayerModel& videoModel,
                               std::shared_ptr<FileDialogs> dialogs, DialogHost host,
                               std::function<bool()> mayReplaceSetlist, QObject* parent)
    : QObject(parent), manager_(manager), videoModel_(videoModel), dialogs_(std::move(dialogs)),
      host_(std::move(host)), mayReplaceSetlist_(std::move(mayReplaceSetlist)),
      exportBundle_(new QAction(tr("Export Bundle…"), this)),
      importBundle_(new QAction(tr("Import Bundle…"), this)) {
    exportBundle_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    importBundle_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(exportBundle_, &QAction::triggered, this, &BundleCommands::askToExport);
    connect(importBundle_, &QAction::triggered, this, &BundleCommands::askToImport);
    connect(&manager_, &ProjectBundleManager::busyChanged, this, &BundleCommands::updateEnabled);
}

void BundleCommands::updateEnabled() {
    exportBundle_->setEnabled(!manager_.isBusy());
    importBundle_->setEnabled(!manager_.isBusy());
}

void BundleCommands::askToExport() {
    auto* sheet = new BundleExportSheet(
        videoModel_.project().loadedProjectName().value_or(QStringLiteral("Project")),
        BundleExportCounts::of(videoModel_.setlist().songs()), host_.window());
    // No pointer to the sheet is kept, so it has to delete itself once closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The name and the choice are read before exportAs is entered, so its save dialog does not
    // depend on the sheet still being there.
    connect(sheet, &QDialog::accepted, this,
            [this, sheet] { exportAs(sheet->projectName(), sheet->includesOptimized()); });
    sheet->open();
}

void BundleCommands::exportAs(const QString& name, bool includeOptimized) {
    // The dot is added here, so the extension must come without one. A cleared name field falls
    // back to "Project".
    const QString proposed = (name.isEmpty() ? QStringLiteral("Project") : name) +
                             QLatin1Char('.') + BundleLayout::fileExtension;
    const auto destination = dialogs_->chooseFileToSave(proposed, {BundleLayout::fileFilter});
    if (!destination || destination->isEmpty())
        return;
    manager_.exportBundle(destination->toLocalFile(), includeOptimized);
    updateEnabled();
}

void BundleCommands::askToImport() {
    // Asked before the dialogs, so that a refusal spares the user from choosing files in vain.
    if (!mayReplaceSetlist_())
        return;
    const auto bundle = dialogs_->chooseFileToOpen({BundleLayout::fileFilter});
    if (!bundle || bundle->isEmpty())
        return;
    const auto folder = dialogs_->chooseFolder(tr("Choose where to extract the project files."),
                                               tr("Extract Here"));
    if (!folder || folder->isEmpty())
        return;
    manager_.importBundle(bundle->toLocalFile(), folder->toLocalFile());
    updateEnabled();
}
