#pragma once

#include <QString>

#include <optional>

class UserDefaults;

// The folder of optimised (HEVC) copies and the rule that names them. A song keeps the path of
// its source file; whoever needs the copy finds it again by name: "<base>_<hash>_hevc.mov", the
// base being the source's file name without its last extension and the hash the first 8 bytes
// of the SHA-256 of the source's path, in hexadecimal. The folder is read from the settings at
// every use, so every instance over the same store sees the same folder and copies.
class OptimizedCopies {
public:
    static const QString outputDirectoryKey;

    explicit OptimizedCopies(UserDefaults& store);

    // The folder of the copies, created when missing (a failure leaves it to the writer).
    QString outputDirectory() const;
    static QString defaultOutputDirectory();
    // Stores the folder; none restores the default. Copies in the old folder stay there.
    void setOutputDirectory(const std::optional<QString>& path);
    // The folder with the home folder written as "~".
    QString displayPath() const;

    static QString copyName(const QString& sourcePath);
    // Whether a file name has the exact form of a copy's name.
    static bool isCopyName(const QString& fileName);
    // Whether a file name has the exact form of the name of a copy of a file named as the
    // source, made from any path.
    static bool isCopyNameFor(const QString& fileName, const QString& sourcePath);
    // Where the source's copy is or will be.
    QString optimizedPath(const QString& sourcePath) const;
    // The copy while it is written: a name no look-up takes for a copy.
    static QString partPath(const QString& copyPath);
    // The copy when it exists and still belongs to the source: newer than the source and
    // recording the source's size. A source that is gone leaves its copy in use.
    std::optional<QString> existingOptimizedPath(const QString& sourcePath) const;

    // Bytes used by the copies that clearCache() removes.
    qint64 cacheSize() const;
    // Removes every copy directly in the folder; other files stay.
    void clearCache() const;
    // Removes copies left half-written by a run that ended during an encode.
    void removeStaleParts() const;

private:
    UserDefaults& store_;
};
