#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A folder of the performer's shader files (custom generator kernels, ISF shaders), read and
// filled by the rules every shader folder keeps: only plain file names reach a path, a listing
// takes regular files only (no dot-files, no links that lead out of the folder), and an import
// never replaces a different file of the same name unless told to.
class ShaderFolder {
public:
    // Shader files are small texts; anything larger is refused.
    static constexpr qint64 fileSizeLimit = 1024 * 1024;

    explicit ShaderFolder(QString path);

    const QString& path() const { return path_; }
    // Creates the folder with its parents; a failure shows later, when it is listed.
    void ensureExists() const;

    // A name that stays inside the folder: not empty, no path separator, no NUL, no "." or ".."
    // and no leading dot.
    static bool isPlainFileName(const QString& name);

    // The names of the files in the folder, sorted; none when the folder cannot be listed.
    std::optional<QStringList> listFiles() const;
    // The path of a file of the folder, or empty for a name that is not plain.
    QString filePath(const QString& name) const;

    enum class ImportOutcome {
        imported,
        nameTaken, // a different file of that name is there; nothing was changed
        failed,
    };
    struct ImportResult {
        ImportOutcome outcome = ImportOutcome::failed;
        // Why the import failed, as a sentence; empty otherwise.
        QString error;
    };
    enum class Replace { no, yes };
    // Copies the file at sourcePath into the folder under `name`. A file of that name with the
    // same bytes counts as imported; a different one is replaced only with Replace::yes.
    ImportResult importFile(const QString& sourcePath, const QString& name,
                            Replace replace = Replace::no) const;

private:
    QString path_;
};
