#pragma once

#include "services/TranscodeResult.h"

#include <QString>

#include <atomic>

// Writes one optimised copy, blocking (a worker thread's job): the encode goes to the copy's
// temporary name, reaches the disk, and only then takes the copy's name, replacing an older copy
// of the same source in one step. A failure or a cancel removes the temporary file, so nothing
// half-written is ever found under a copy's name.
namespace OptimizedCopyWriter {

TranscodeResult write(const QString& sourcePath, const QString& copyPath,
                      const std::atomic<bool>& cancel, std::atomic<float>& progress);

} // namespace OptimizedCopyWriter
