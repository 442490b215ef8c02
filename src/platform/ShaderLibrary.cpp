#include "platform/ShaderLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ShaderLibrary {

QStringList searchDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir + QStringLiteral("/shaders"),
            QDir::cleanPath(programDir + QStringLiteral("/../share/corvanel/shaders")),
            QStringLiteral(CORVANEL_INSTALL_SHADER_DIR)};
}

std::optional<QByteArray> source(const QString& name, QString* error) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        *error = QStringLiteral("Invalid shader name \"%1\"").arg(name);
        return std::nullopt;
    }
    const QStringList directories = searchDirectories();
    for (const QString& directory : directories) {
        QFile file(directory + QLatin1Char('/') + name);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            *error =
                QStringLiteral("Shader \"%1\" cannot be read: %2").arg(name, file.errorString());
            return std::nullopt;
        }
        return file.readAll();
    }
    *error = QStringLiteral("Shader \"%1\" not found in %2")
                 .arg(name, directories.join(QStringLiteral(", ")));
    return std::nullopt;
}

} // namespace ShaderLibrary
