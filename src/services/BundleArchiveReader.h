#pragma once

#include <QString>

#include <atomic>

// Unpacks a bundle into a folder without trusting the archive. Every entry is checked before
// anything is written: only plain relative names that stay inside the folder, only regular
// files and folders (no links, no devices), at most a set number of entries, and contents that
// neither expand far beyond the archive's own size nor exceed the free space of the disk. macOS
// clutter ("__MACOSX/", "._name") is passed over. Files are created relative to the folder, never
// through a link and never over an existing file; modes, owners and times of the archive are
// not restored. Runs on a worker thread.
class BundleArchiveReader {
public:
    struct Limits {
        qint64 maxEntries = 10'000;
        // Contents may be at most this many times the archive's size (a zip bomb is a thousand
        // times), or this many bytes, whichever is more.
        qint64 maxExpansion = 100;
        qint64 expansionAllowance = 64LL * 1024 * 1024;
    };

    // `folder` must exist. Throws BundleError for a refused or unreadable archive and
    // BundleCancelled when `cancelled` is seen between entries or blocks; what was unpacked up
    // to then stays in the folder, for the caller to remove.
    static void extract(const QString& archivePath, const QString& folder,
                        const std::atomic<bool>& cancelled, const Limits& limits);
    static void extract(const QString& archivePath, const QString& folder,
                        const std::atomic<bool>& cancelled) {
        extract(archivePath, folder, cancelled, Limits{});
    }
};
