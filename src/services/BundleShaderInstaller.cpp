/*
 * Copies kernels one file at a time, deciding for each by whether the target exists and, if so,
 * whether the contents match. Trouble with a file becomes a line in the returned list, and the
 * remaining files are still tried.
 */
#include "services/BundleShaderInstaller.h"

#include "platform/WholeFile.h"
#include "services/BundleLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A kernel or its sidecar is text of kilobytes; a larger file is compared no further.
constexpr qint64 largestShaderFile = 16LL * 1024 * 1024;

// A file that could not be read counts as different, so the target is kept and a line says so.
bool haveSameContent(const QString& first, const QString& second) {
    const WholeFile a = WholeFile::read(first, largestShaderFile);
    const WholeFile b = WholeFile::read(second, largestShaderFile);
    return a.isRead() && b.isRead() && a.bytes() == b.bytes();
}

// The line to log when the user's own file was kept; none when nothing needs saying.
std::optional<QString> installFile(const QString& source, const QString& target) {
    if (!QFileInfo::exists(target)) {
        // QFile::copy refuses to overwrite, so a target that appears after the test above survives
        // and the copy is reported as failed.
        if (!QFile::copy(source, target))
            return QStringLiteral("ERROR: Could not install the bundle's shader %1")
                .arg(QFileInfo(source).fileName());
        return std::nullopt;
    }
    if (haveSameContent(source, target))
        return std::nullopt;
    return QStringLiteral("Kept your own shader %1: the bundle's different version was not "
                          "installed")
        .arg(QFileInfo(source).fileName());
}

} // namespace

QStringList BundleShaderInstaller::install(const QString& shadersFolder,
                                           const QString& generatorsFolder) {
    QStringList lines;
    const QDir shaders(shadersFolder);
    const QStringList kernels =
        shaders.entryList({QStringLiteral("*.") + BundleLayout::kernelSourceExtension},
                          QDir::Files | QDir::NoSymLinks, QDir::Name);
    // Without kernels the generators folder is not even created.
    if (kernels.isEmpty() || !QDir().mkpath(generatorsFolder))
        return lines;
    const QDir generators(generatorsFolder);
    for (const QString& kernel : kernels) {
        // "glow.v2.comp" looks for "glow.v2.json": only the last extension is exchanged.
        const QString sidecar = QFileInfo(kernel).completeBaseName() + QLatin1Char('.') +
                                BundleLayout::kernelSidecarExtension;
        QStringList files{kernel};
        if (shaders.exists(sidecar))
            files << sidecar;
        // Each file is judged alone, so a new kernel can be installed while an existing sidecar of
        // that name stays.
        for (const QString& file : files)
            if (const auto line = installFile(shaders.filePath(file), generators.filePath(file)))
                lines << *line;
    }
    return lines;
}
