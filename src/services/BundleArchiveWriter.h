#pragma once

#include "services/BundleProgress.h"

#include <QList>
#include <QString>

#include <atomic>

struct BundleEntry;

// Writes a bundle's entries into a zip archive (zip64 where a file needs it), streaming each
// file from the disk in blocks. The archive is written under "<destination>.part-<random>" beside
// the destination and takes the destination's name only once it is complete and on the disk; a
// failure or a cancel removes the part file and leaves whatever was at the destination as it
// was. Runs on a worker thread.
class BundleArchiveWriter {
public:
    // Throws BundleError on failure and BundleCancelled when `cancelled` is seen between entries
    // or blocks. Reports collectingFiles with the share of videos written, then
    // compressingBundle for the rest.
    static void write(const QString& destination, const QList<BundleEntry>& entries,
                      const std::atomic<bool>& cancelled, const BundleProgressReport& report);
};
