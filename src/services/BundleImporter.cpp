/*
 * Carries an import through steps that each need the one before: unpack, read both documents, move
 * the folder, install the extras, write the project. Until the move the temporary directory owns
 * the files, and leaving by an exception clears them. After it they stay, and the shader step and
 * the project write turn their failures into log text instead of ending the import.
 */
#include "services/BundleImporter.h"

#include "platform/AtomicFile.h"
#include "platform/DecodingError.h"
#include "platform/EncodingError.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "platform/WholeFile.h"
#include "services/BundleArchiveReader.h"
#include "services/BundleCopyInstaller.h"
#include "services/BundleError.h"
#include "services/BundleLayout.h"
#include "services/BundleManifest.h"
#include "services/BundlePath.h"
#include "services/BundleShaderInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The manifest and the project are text; anything far larger is not one of them.
constexpr qint64 largestBundleDocument = 512LL * 1024 * 1024;

// The caller supplies the error for an absent file, so each document is missed in its own words;
// another read failure carries the reader's text.
QByteArray readDocument(const QString& path, const BundleError& whenMissing) {
    const WholeFile file = WholeFile::read(path, largestBundleDocument);
    if (file.fault() == WholeFile::Fault::missing)
        throw whenMissing;
    if (!file.isRead())
        throw BundleError(file.error());
    return file.bytes();
}

template <class Document>
Document decodeDocument(const QString& path, const BundleError& whenMissing) {
    try {
        // Only a decoding failure is reworded, as "manifest.json: " and the reason, to keep the
        // promise that callers see a BundleError. One thrown by readDocument passes through
        // unchanged.
        return Document::decode(readDocument(path, whenMissing));
    } catch (const DecodingError& error) {
        throw BundleError(
            QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error.message()));
    }
}

// Moves the unpacked folder to "<name>" in the parent folder, or to "<name> 2", "<name> 3", …
// when that holds something; an empty folder of the name is taken over. Never replaces
// anything. The final path.
QString moveIntoPlace(const QString& unpacked, const QString& parent, const QString& name) {
    // With a filled "Tour" and "Tour 2" in the parent folder, the third round settles on "Tour 3".
    // The loop ends only by returning or throwing.
    for (int number = 1;; ++number) {
        const QString candidate = QDir(parent).filePath(
            number == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(number));
        const QByteArray target = QFile::encodeName(candidate);
        ::rmdir(target.constData()); // only an empty folder goes
        // The kernel tests for an existing target and renames in one step, so a folder that
        // appears after the rmdir is not overwritten. A rename works only within one file system,
        // which holds because the unpacked folder was made inside the parent.
        if (::renameat2(AT_FDCWD, QFile::encodeName(unpacked).constData(), AT_FDCWD,
                        target.constData(), RENAME_NOREPLACE) == 0) {
            // QTemporaryDir makes its folder for the owner alone; this opens it to reading by
            // others, as rwxr-xr-x.
            QFile::setPermissions(candidate, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
            return candidate;
        }
        // These two codes mean the name is occupied, so the next number may work. Another cause,
        // such as a missing permission, would meet the next number as well, so it ends the search.
        if (errno != EEXIST && errno != ENOTEMPTY)
            throw BundleError(QStringLiteral("Could not create %1: %2")
                                  .arg(candidate, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

// Where a video song's file lies in the unpacked folder: the manifest's path for the song, else
// the song's own relative URL. A path that is not a plain relative path inside the folder
// names no file: the song's video is then missing.
QUrl unpackedVideo(const Song& song, const BundleManifest& manifest, const QString& folder) {
    const QString text = manifest.videoFileMap.value(
        uuidString(song.id), song.url.isRelative() ? song.url.path() : song.url.toString());
    const auto components = BundlePath::components(text);
    if (!components)
        return Song::unknownUrl();
    return QUrl::fromLocalFile(QDir(folder).filePath(components->join(QLatin1Char('/'))));
}

// A failure is only logged, since the caller's project already holds the new paths in memory.
void writeProject(const QString& path, const ProjectFile& project) {
    QString reason;
    try {
        if (AtomicFile::write(path, project.encode(), &reason))
            return;
    } catch (const EncodingError& error) {
        reason = error.message();
    }
    qCWarning(Log::playback()).noquote()
        << QStringLiteral("Could not update project.json with absolute paths: %1").arg(reason);
}

} // namespace

BundleImporter::Result BundleImporter::run(const QString& bundle, const QString& destinationFolder,
                                           const Folders& folders,
                                           const std::atomic<bool>& cancelled,
                                           const BundleProgressReport& report) {
    Result result;
    // Only the last extension goes: "Tour.v2.corvanel" becomes "Tour.v2".
    result.projectName = QFileInfo(bundle).completeBaseName();
    report({BundlePhase::extractingBundle, 0, QFileInfo(bundle).fileName()});

    // Made inside the destination folder so that the later move is a plain rename; the X's become
    // random characters, which keeps two imports of one bundle apart.
    QTemporaryDir unpacked(
        QDir(destinationFolder)
            .filePath(QStringLiteral(".%1.import-XXXXXX").arg(result.projectName)));
    if (!unpacked.isValid())
        throw BundleError(QStringLiteral("Could not create a folder in %1: %2")
                              .arg(destinationFolder, unpacked.errorString()));
    BundleArchiveReader::extract(bundle, unpacked.path(), cancelled);

    const QDir contents(unpacked.path());
    const auto manifest = decodeDocument<BundleManifest>(
        contents.filePath(BundleLayout::manifestFile), BundleError::missingManifest());
    result.project = decodeDocument<ProjectFile>(contents.filePath(BundleLayout::projectFile),
                                                 BundleError::missingProjectFile());
    // The last look at the flag: once the folder is moved, the import runs to its end.
    if (cancelled)
        throw BundleCancelled();

    result.folder = moveIntoPlace(unpacked.path(), destinationFolder, result.projectName);
    // The folder now belongs to the user under its new name, so the temporary object must give up
    // its claim to it.
    unpacked.setAutoRemove(false);
    const QDir folder(result.folder);

    report({BundlePhase::installingShaders, 0, QFileInfo(bundle).fileName()});
    result.logLines = BundleShaderInstaller::install(folder.filePath(BundleLayout::shadersFolder),
                                                     folders.generators);

    // Runs before the copies are installed and the project is written, as both are given these
    // songs. Generator songs keep their URL.
    for (Song& song : result.project.songs)
        if (!song.isGeneratorSong())
            song.url = unpackedVideo(song, manifest, result.folder);
    if (manifest.includesOptimized)
        BundleCopyInstaller::install(folder.filePath(BundleLayout::optimizedFolder),
                                     result.project.songs, folders.optimizedCopies);
    writeProject(folder.filePath(BundleLayout::projectFile), result.project);
    return result;
}
