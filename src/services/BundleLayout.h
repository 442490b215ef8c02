#pragma once

#include <QString>

// The names of what a bundle holds at its root.
namespace BundleLayout {

inline const QString manifestFile = QStringLiteral("manifest.json");
inline const QString projectFile = QStringLiteral("project.json");
inline const QString videosFolder = QStringLiteral("videos");
inline const QString shadersFolder = QStringLiteral("shaders");
inline const QString optimizedFolder = QStringLiteral("optimized");
// The file name extension of a custom generator kernel's source, and of its settings sidecar.
inline const QString kernelSourceExtension = QStringLiteral("comp");
inline const QString kernelSidecarExtension = QStringLiteral("json");
// The bundle file type, as the file panels offer it.
inline const QString fileFilter = QStringLiteral("Corvanel bundle (*.corvanel)");
inline const QString fileExtension = QStringLiteral("corvanel");

} // namespace BundleLayout
