#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The open and save panels, behind an interface so that callers can be driven without a window.
// Each asks modally on the main thread and gives none when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // A file to write; `proposedName` is offered; `nameFilters` are Qt filters ("JSON (*.json)"),
    // the first one's extension being added to a name typed without one.
    virtual std::optional<QUrl> chooseFileToSave(const QString& proposedName,
                                                 const QStringList& nameFilters) = 0;
    // One existing file to read.
    virtual std::optional<QUrl> chooseFileToOpen(const QStringList& nameFilters) = 0;
    // Existing files to read, in the order chosen; none when the user cancels.
    virtual QList<QUrl> chooseFilesToOpen(const QStringList& nameFilters) = 0;
    // One existing folder; no files, no new folders.
    virtual std::optional<QUrl> chooseFolder(const QString& message, const QString& prompt) = 0;
};
