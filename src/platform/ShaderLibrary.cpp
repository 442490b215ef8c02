/*
 * Finds GLSL files by plain name and splices their includes into one text. source() reads the root
 * file and passes it to expandIncludes(), which starts the recursion at depth 0. At each include
 * line expand() takes a generated text or reads a file, expands that in turn and appends it. A
 * failure at any depth ends the whole expansion, with its message in *error.
 */
#include "platform/ShaderLibrary.h"

#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace ShaderLibrary {

QStringList searchDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir + QStringLiteral("/shaders"),
            QDir::cleanPath(programDir + QStringLiteral("/../share/corvanel/shaders")),
            QStringLiteral(CORVANEL_INSTALL_SHADER_DIR)};
}

namespace {

// A shader source is a few kilobytes of text; a file far larger is not one.
constexpr qint64 largestShaderFile = 4LL * 1024 * 1024;

// The file as it is, without its includes.
std::optional<QByteArray> readFile(const QString& name, QString* error) {
    // Keeps the name to a direct entry of the searched folders: "a/b.glsl", "../x" and an empty
    // name are all refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        *error = QStringLiteral("Invalid shader name \"%1\"").arg(name);
        return std::nullopt;
    }
    const QStringList directories = searchDirectories();
    for (const QString& directory : directories) {
        const WholeFile file =
            WholeFile::read(directory + QLatin1Char('/') + name, largestShaderFile);
        // Only a missing file moves the search on. One that exists but cannot be read stops it, so
        // that a copy in a later folder does not silently stand in for it.
        if (file.fault() == WholeFile::Fault::missing)
            continue;
        if (!file.isRead()) {
            *error = QStringLiteral("Shader \"%1\" cannot be read: %2").arg(name, file.error());
            return std::nullopt;
        }
        return file.bytes();
    }
    *error = QStringLiteral("Shader \"%1\" not found in %2")
                 .arg(name, directories.join(QStringLiteral(", ")));
    return std::nullopt;
}

// Replaces each line `#include "name"` with the named library file (itself expanded), followed
// by a #line directive so that compiler messages keep the including file's line numbers.
std::optional<QByteArray> expand(const QByteArray& text, int depth, QString* error,
                                 const GeneratedFiles& generated) {
    static const QRegularExpression includeLine(
        QStringLiteral(R"re(^\s*#\s*include\s+"([^"]*)"\s*$)re"));
    constexpr int maximumDepth = 8;
    QByteArray expanded;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        const auto match = includeLine.match(QString::fromUtf8(line));
        if (!match.hasMatch()) {
            expanded += line;
            if (index + 1 < lines.size())
                expanded += '\n';
            continue;
        }
        // This also ends a file that includes itself: it is expanded at depths 0 to 8, and the
        // include met at depth 8 fails.
        if (depth >= maximumDepth) {
            *error = QStringLiteral("Shader includes nest deeper than %1 files (at \"%2\")")
                         .arg(maximumDepth)
                         .arg(match.captured(1));
            return std::nullopt;
        }
        const QString name = match.captured(1);
        const auto made = generated.constFind(name);
        // Generated texts come first, so their names never reach the checks or the folders of
        // readFile().
        const auto included =
            made != generated.cend() ? std::optional(*made) : readFile(name, error);
        if (!included)
            return std::nullopt;
        const auto expandedInclude = expand(*included, depth + 1, error, generated);
        if (!expandedInclude)
            return std::nullopt;
        expanded += *expandedInclude;
        expanded += "\n#line " + QByteArray::number(index + 2) + '\n';
    }
    return expanded;
}

} // namespace

std::optional<QByteArray> source(const QString& name, QString* error,
                                 const GeneratedFiles& generated) {
    // Generated texts replace includes only; the root name is looked up in the folders alone.
    const auto text = readFile(name, error);
    if (!text)
        return std::nullopt;
    return expandIncludes(*text, error, generated);
}

std::optional<QByteArray> expandIncludes(const QByteArray& text, QString* error,
                                         const GeneratedFiles& generated) {
    return expand(text, 0, error, generated);
}

} // namespace ShaderLibrary
