#pragma once

#include "platform/FileDialogs.h"
#include "ui/DialogHost.h"

// The file dialogs shown as Qt's own dialog windows, modal over the host's window (or the
// application when it has none).
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(DialogHost host) : host_(std::move(host)) {}

    std::optional<QUrl> chooseFileToSave(const QString& proposedName,
                                         const QStringList& nameFilters) override;
    std::optional<QUrl> chooseFileToOpen(const QStringList& nameFilters) override;
    QList<QUrl> chooseFilesToOpen(const QStringList& nameFilters) override;
    std::optional<QUrl> chooseFolder(const QString& message, const QString& prompt) override;

private:
    DialogHost host_;
};
