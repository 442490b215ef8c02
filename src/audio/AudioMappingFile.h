#pragma once

#include <QString>

class AudioMappings;
class FileDialogs;

// The audio mappings as a file of their own, to take them to another show or machine: exported
// where the performer chooses, and imported from a file the performer picks, merged into the
// list (mappings already there win) or replacing it. Failures are logged and change nothing;
// unreadable entries of an imported file are skipped. Main thread.
class AudioMappingFile {
public:
    static inline const QString proposedName = QStringLiteral("AudioMappings.json");
    // No mappings file comes near this; a larger file is something else.
    static constexpr qint64 largestFileSize = 16LL * 1024 * 1024;

    static void exportMappings(const AudioMappings& mappings, FileDialogs& dialogs);
    static void importMappings(AudioMappings& mappings, FileDialogs& dialogs, bool merge);
};
