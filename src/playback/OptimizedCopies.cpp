/*
 * Finds, measures and removes optimised copies by file name alone, without an index. The name is
 * computed from the source's path, and the folder is asked for anew in each operation, which also
 * creates it. The sweeps match the full form of a name, because the folder can be one the user
 * chose and may hold other files.
 */
#include "playback/OptimizedCopies.h"

#include "platform/UserDefaults.h"
#include "platform/media/OptimizedCopyStamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString copySuffix = QStringLiteral("_hevc.mov");
const QString partSuffix = QStringLiteral(".part");

// Every regular file directly in the folder whose name passes `isWanted`.
QFileInfoList filesIn(const QString& folder, bool (*isWanted)(const QString&)) {
    QFileInfoList wanted;
    // Hidden files are included because a source such as ".clip.mov" gives a copy whose name also
    // starts with a dot. Links are passed over: their size would be the target's, while removing
    // one frees only the link.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && isWanted(entry.fileName()))
            wanted << entry;
    return wanted;
}

// The source's file name without its last extension.
QString baseOf(const QString& sourcePath) {
    const QString fileName = QFileInfo(sourcePath).fileName();
    // "set.v2.mp4" gives "set.v2". A dot in first place does not count, so ".mov" stays whole
    // instead of leaving an empty base.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// The rest of the name must be a copy's name too, so another program's ".part" file is left alone.
bool isPartName(const QString& fileName) {
    return fileName.endsWith(partSuffix) &&
           OptimizedCopies::isCopyName(fileName.chopped(partSuffix.size()));
}

} // namespace

const QString OptimizedCopies::outputDirectoryKey = QStringLiteral("transcodeOutputDirectory");

OptimizedCopies::OptimizedCopies(UserDefaults& store) : store_(store) {}

QString OptimizedCopies::defaultOutputDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Corvanel/Optimized");
}

QString OptimizedCopies::outputDirectory() const {
    const QString folder =
        store_.stringValue(outputDirectoryKey).value_or(defaultOutputDirectory());
    QDir().mkpath(folder);
    return folder;
}

// Removing the key, not storing the default path, lets outputDirectory() work out the default at
// each use.
void OptimizedCopies::setOutputDirectory(const std::optional<QString>& path) {
    if (path)
        store_.setString(outputDirectoryKey, *path);
    else
        store_.remove(outputDirectoryKey);
}

QString OptimizedCopies::displayPath() const {
    const QString folder = outputDirectory();
    const QString home = qEnvironmentVariable("HOME");
    // Only a whole leading folder is the home folder: "/home/al" is not the start of
    // "/home/alice".
    if (home.isEmpty() || !folder.startsWith(home))
        return folder;
    // The sizes are compared first because the home folder itself has no character at that index;
    // it becomes "~", and "/home/al/Videos" becomes "~/Videos".
    if (folder.size() != home.size() && folder.at(home.size()) != QLatin1Char('/'))
        return folder;
    return QStringLiteral("~") + folder.mid(home.size());
}

QString OptimizedCopies::copyName(const QString& sourcePath) {
    // Hashing the whole path keeps files of the same name in different folders apart. The path is
    // taken as written, so a moved source, or another spelling of its path, gets another copy
    // name.
    const QByteArray digest =
        QCryptographicHash::hash(sourcePath.toUtf8(), QCryptographicHash::Sha256);
    // Eight bytes make 16 lower-case hex digits, the form both name patterns below expect; change
    // them together.
    return baseOf(sourcePath) + QLatin1Char('_') + QString::fromLatin1(digest.left(8).toHex()) +
           copySuffix;
}

bool OptimizedCopies::isCopyName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^.+_[0-9a-f]{16}_hevc\\.mov$"));
    return form.match(fileName).hasMatch();
}

bool OptimizedCopies::isCopyNameFor(const QString& fileName, const QString& sourcePath) {
    // The hash is not compared, only its form. Escaping makes a base such as "take (1)" match
    // literally, and the anchors stop "take" from matching a copy of "retake".
    const QRegularExpression form(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(baseOf(sourcePath)) +
                                            QStringLiteral("_[0-9a-f]{16}_hevc\\.mov")));
    return form.match(fileName).hasMatch();
}

QString OptimizedCopies::optimizedPath(const QString& sourcePath) const {
    return QDir(outputDirectory()).filePath(copyName(sourcePath));
}

QString OptimizedCopies::partPath(const QString& copyPath) {
    return copyPath + partSuffix;
}

std::optional<QString> OptimizedCopies::existingOptimizedPath(const QString& sourcePath) const {
    const QString path = optimizedPath(sourcePath);
    const QFileInfo copy(path);
    if (!copy.isFile())
        return std::nullopt;
    const QFileInfo source(sourcePath);
    if (!source.exists())
        return path;
    // Equal times pass. The size catches a source replaced by a different file whose date is older
    // than the copy's.
    if (copy.lastModified() < source.lastModified() ||
        OptimizedCopyStamp::recordedSourceSize(path) != source.size())
        return std::nullopt;
    return path;
}

qint64 OptimizedCopies::cacheSize() const {
    qint64 total = 0;
    for (const QFileInfo& copy : filesIn(outputDirectory(), &OptimizedCopies::isCopyName))
        total += copy.size();
    return total;
}

void OptimizedCopies::clearCache() const {
    for (const QFileInfo& copy : filesIn(outputDirectory(), &OptimizedCopies::isCopyName))
        QFile::remove(copy.filePath());
    outputDirectory();
}

// Goes by name alone and cannot tell an abandoned part from one being written, so it must run
// while no encode writes to the folder.
void OptimizedCopies::removeStaleParts() const {
    for (const QFileInfo& part : filesIn(outputDirectory(), &isPartName))
        QFile::remove(part.filePath());
}
