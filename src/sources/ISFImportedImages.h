#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class ISFDocument;

// The pictures an ISF shader imports, read from files beside it. Only files inside the shader's
// folder are read (a link that leads out counts as missing), and only pictures of a sensible
// size: the header comes from the performer's downloads, not from us.
namespace ISFImportedImages {

constexpr qint64 fileSizeLimit = 64 * 1024 * 1024;
constexpr int maxSide = 4096;

// The document's imported pictures in its order, as RGBA with the top row first. None when one
// cannot be used, and *error says which and why.
std::optional<QList<QImage>> read(const ISFDocument& document, const QString& shaderFolder,
                                  QString* error);

} // namespace ISFImportedImages
