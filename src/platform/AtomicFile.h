#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file the user owns so that a failed write never costs the old one: the bytes go to
// a new file in the same folder, every write and the flush to the disk are checked, and only
// then does the new file take the old one's name. Every save of the program goes through here.
// A save stopped before its end (the process killed, the power cut) may leave its new file
// beside the old one: the next save of that file removes it.
class AtomicFile {
public:
    // Who may read the file once it is written.
    enum class Access {
        // Whoever could read the file it replaces; a new file as the process's file-creation
        // mask gives it.
        asBefore,
        // The user alone, at every moment: the new file is made so before its first byte, and
        // the old one is made so before the new one is written.
        ownerOnly,
    };

    // True when the bytes are on the disk under the path. Else false with the reason in *error;
    // the old file, if any, is then as it was and no partial new file is left. A path that is a
    // symbolic link keeps it: the file it leads to is replaced.
    static bool write(const QString& path, const QByteArray& bytes, QString* error,
                      Access access = Access::asBefore);
};
