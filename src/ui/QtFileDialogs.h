#pragma once

#include "platform/FileDialogs.h"

#include <QPointer>
#include <QWidget>

// The file dialogs shown as Qt's own dialog windows, modal over `parent` (or the application).
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<QUrl> chooseFileToSave(const QString& proposedName,
                                         const QStringList& nameFilters) override;
    std::optional<QUrl> chooseFileToOpen(const QStringList& nameFilters) override;
    QList<QUrl> chooseFilesToOpen(const QStringList& nameFilters) override;
    std::optional<QUrl> chooseFolder(const QString& message, const QString& prompt) override;

private:
    QPointer<QWidget> parent_;
};
