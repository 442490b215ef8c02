/*
 * Lists, locates and imports files in one folder, with isPlainFileName() as the gate that each
 * name passes before it becomes a path. importFile() checks the name, reads the source, settles a
 * clash with an existing entry and only then writes. Failures come back as values: an empty
 * optional, an empty path or an outcome with a sentence.
 */
#include "sources/ShaderFolder.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>

ShaderFolder::ShaderFolder(QString path) : path_(std::move(path)) {}

void ShaderFolder::ensureExists() const {
    QDir().mkpath(path_);
}

bool ShaderFolder::isPlainFileName(const QString& name) {
    // The leading-dot test also rejects "." and "..".
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<QStringList> ShaderFolder::listFiles() const {
    const QDir folder(path_);
    if (!folder.exists())
        return std::nullopt;
    // The folder's own links are resolved too, as the targets compared below are canonical;
    // otherwise a folder reached through a link would lose its inner links.
    const QString canonicalFolder = folder.canonicalPath();
    QStringList names;
    const QStringList entries = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        if (!isPlainFileName(name))
            continue;
        const QFileInfo info(folder.filePath(name));
        // A link counts only when it leads to a file of this folder.
        if (info.isSymLink() && QFileInfo(info.canonicalFilePath()).path() != canonicalFolder)
            continue;
        if (info.isFile())
            names << name;
    }
    return names;
}

QString ShaderFolder::filePath(const QString& name) const {
    return isPlainFileName(name) ? QDir(path_).filePath(name) : QString();
}

ShaderFolder::ImportResult ShaderFolder::importFile(const QString& sourcePath, const QString& name,
                                                    Replace replace) const {
    if (!isPlainFileName(name))
        return {ImportOutcome::failed,
                QStringLiteral("\"%1\" is not a plain file name.").arg(name)};
    // Read before the folder is touched, so an unreadable or oversized source changes nothing.
    const WholeFile source = WholeFile::read(sourcePath, fileSizeLimit);
    if (!source.isRead())
        return {ImportOutcome::failed, source.error()};
    ensureExists();
    const QString destination = filePath(name);
    // exists() follows links and is false for a dangling one, hence the second test.
    if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink()) {
        const WholeFile existing = WholeFile::read(destination, fileSizeLimit);
        // An existing file that cannot be read counts as different.
        if (existing.isRead() && existing.bytes() == source.bytes())
            return {ImportOutcome::imported, {}};
        if (replace == Replace::no)
            return {ImportOutcome::nameTaken,
                    QStringLiteral("A different file named \"%1\" is already there.").arg(name)};
        // A link is replaced by the file, never written through.
        if (QFileInfo(destination).isSymLink())
            QFile::remove(destination);
    }
    QString error;
    if (!AtomicFile::write(destination, source.bytes(), &error))
        return {ImportOutcome::failed, error};
    return {ImportOutcome::imported, {}};
}
