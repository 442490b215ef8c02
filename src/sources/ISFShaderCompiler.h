#pragma once

#include "sources/ISFDocument.h"
#include "sources/ISFShaderInfo.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class ISFProgramCache;
class QOpenGLFunctions_4_3_Core;
class ShaderProgram;

// Reads one ISF file, compiles it and draws a small trial frame, with a context current.
namespace ISFShaderCompiler {

struct Result {
    ISFShaderInfo info;
    // An empty document when the file could not be read.
    ISFDocument document;
    // Null unless the shader compiled and finished its trial frame in time.
    std::shared_ptr<const ShaderProgram> program;
    // The pictures of the document's IMPORTED entries, in its order.
    QList<QImage> importedImages;
};

// The file is listed under `id` (its file name); a vertex shader "<base name>.vs" beside it is
// used when there is one, and so are the pictures its header imports from that folder. gl may be
// null when the system offers no context.
// The program comes from the cache when it holds one for this driver.
Result compile(QOpenGLFunctions_4_3_Core* gl, const QString& filePath, const QString& id,
               const ISFProgramCache& cache);

} // namespace ISFShaderCompiler
