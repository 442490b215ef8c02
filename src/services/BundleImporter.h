#pragma once

#include "playback/ProjectFile.h"
#include "services/BundleProgress.h"

#include <QString>
#include <QStringList>

#include <atomic>

// The worker's part of an import: unpacks the bundle into a hidden folder beside its final
// place, reads the manifest and the project, moves the folder to "<bundle name>" (or
// "<bundle name> 2", "… 3" when that exists and is not empty), points every video song at its
// unpacked file, writes the project there with those paths, and installs the bundle's
// shaders. Until the folder is moved, a failure or a cancel removes everything unpacked.
// Runs on a worker thread; the setlist is handed over on the main thread.
class BundleImporter {
public:
    struct Result {
        ProjectFile project; // video songs point at their unpacked files
        QString projectName; // the bundle's file name without its extension
        QString folder;      // where the bundle was unpacked
        QStringList logLines;
    };

    // Where this machine keeps what a bundle brings besides its own folder.
    struct Folders {
        QString generators;
        QString optimizedCopies;
    };

    // Throws BundleError or BundleCancelled.
    static Result run(const QString& bundle, const QString& destinationFolder,
                      const Folders& folders, const std::atomic<bool>& cancelled,
                      const BundleProgressReport& report);
};
