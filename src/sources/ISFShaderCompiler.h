#pragma once

#include "platform/ShaderProgram.h"
#include "sources/ISFDocument.h"
#include "sources/ISFShaderInfo.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class ISFProgramCache;
class QOpenGLFunctions_4_3_Core;

// Reads one ISF file, compiles it and draws a small trial frame, with a context current; the
// reading and translating may run apart, on any thread, ahead of the compile.
namespace ISFShaderCompiler {

struct Result {
    ISFShaderInfo info;
    // An empty document when the file could not be read.
    ISFDocument document;
    // Null unless the shader compiled and finished its trial frame in time (and for a program
    // the list leaves to the cache).
    std::shared_ptr<const ShaderProgram> program;
    // The cache holds the program: the next compile takes it from there in a moment.
    bool isCached = false;
    // The pictures of the document's IMPORTED entries, in its order.
    QList<QImage> importedImages;
};

// A file read, parsed and translated: the part of the compile that needs no GPU.
struct Prepared {
    // Its info, document and pictures; with its error when it failed already.
    Result result;
    // The translated stages; none when it failed.
    std::vector<ShaderProgram::Source> sources;
};

// Any thread. The file is listed under `id` (its file name); a vertex shader "<base name>.vs"
// beside it is used when there is one, and so are the pictures its header imports from that
// folder.
Prepared prepare(const QString& filePath, const QString& id);
// What a program is compiled for.
enum class Purpose {
    // The library's list: a program the cache holds is only loaded (to know that it loads) and
    // is not kept, nor are the pictures.
    listing,
    // A song: the program is kept, ready to draw on any render thread.
    playing,
};

// Compiles and links the prepared stages, draws the trial frame and keeps the program in the
// cache; a program the cache holds for this driver is taken from it instead, its trial frame
// drawn already. gl may be null when the system offers no context.
Result finish(QOpenGLFunctions_4_3_Core* gl, Prepared prepared, const ISFProgramCache& cache,
              Purpose purpose);
// Both in one.
Result compile(QOpenGLFunctions_4_3_Core* gl, const QString& filePath, const QString& id,
               const ISFProgramCache& cache, Purpose purpose);

} // namespace ISFShaderCompiler
