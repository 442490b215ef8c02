/*
 * Turns the pictures an ISF document imports into RGBA images. read() resolves the shader's folder
 * once, then passes each import to readImportedImage(), which checks where the file lies, its size
 * in bytes and its size in pixels before it decodes. The first import that fails ends the whole
 * read with its message in *error, so the caller gets every picture or none.
 */
#include "sources/ISFImportedImages.h"

#include "sources/ISFDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

std::optional<QImage> readImportedImage(const ISFDocument::ImportedImage& image,
                                        const QString& canonicalFolder, QString* error) {
    auto fail = [&](const QString& why) {
        *error =
            QStringLiteral("The imported picture \"%1\" (%2) %3").arg(image.name, image.path, why);
        return std::nullopt;
    };
    const QFileInfo file(QDir(canonicalFolder).filePath(image.path));
    // Resolves links and ".." to the real path, and is empty when nothing exists there.
    const QString canonicalFile = file.canonicalFilePath();
    // The added slash keeps sibling folders out: for /isf/a the file /isf/ab/x.png shares the
    // prefix "/isf/a" but not "/isf/a/".
    if (canonicalFile.isEmpty() || !canonicalFile.startsWith(canonicalFolder + QLatin1Char('/')) ||
        !QFileInfo(canonicalFile).isFile())
        return fail(QStringLiteral("is not a file in the shader's folder."));
    if (QFileInfo(canonicalFile).size() > ISFImportedImages::fileSizeLimit)
        return fail(
            QStringLiteral("is larger than %1 bytes.").arg(ISFImportedImages::fileSizeLimit));
    QImageReader reader(canonicalFile);
    const QSize size = reader.size();
    if (size.width() > ISFImportedImages::maxSide || size.height() > ISFImportedImages::maxSide)
        return fail(
            QStringLiteral("is larger than %1 by %1 pixels.").arg(ISFImportedImages::maxSide));
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(QStringLiteral("could not be read: %1").arg(reader.errorString()));
    // One fixed layout of four bytes per pixel, which ISFScene counts on when it uploads the rows.
    return picture.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

namespace ISFImportedImages {

std::optional<QList<QImage>> read(const ISFDocument& document, const QString& shaderFolder,
                                  QString* error) {
    const QString canonicalFolder = QDir(shaderFolder).canonicalPath();
    // Without imports the folder is not needed, so a missing one is no error and the result is an
    // empty list.
    if (canonicalFolder.isEmpty() && !document.importedImages().isEmpty()) {
        *error = QStringLiteral("The shader's folder cannot be read.");
        return std::nullopt;
    }
    QList<QImage> images;
    for (const ISFDocument::ImportedImage& image : document.importedImages()) {
        auto picture = readImportedImage(image, canonicalFolder, error);
        if (!picture)
            return std::nullopt;
        images << *picture;
    }
    return images;
}

} // namespace ISFImportedImages
