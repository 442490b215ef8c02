#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file the user owns so that a failed write never costs the old one: the bytes go to
// a new file in the same folder, every write and the flush to the disk are checked, and only
// then does the new file take the old one's name. Every save of the program goes through here.
class AtomicFile {
public:
    // True when the bytes are on the disk under the path. Else false with the reason in *error;
    // the old file, if any, is then as it was and no partial new file is left.
    static bool write(const QString& path, const QByteArray& bytes, QString* error);
};
