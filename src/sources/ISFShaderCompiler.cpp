#include "sources/ISFShaderCompiler.h"

#include "platform/ShaderProgram.h"
#include "platform/WholeFile.h"
#include "sources/ISFImportedImages.h"
#include "sources/ISFProgramCache.h"
#include "sources/ISFScene.h"
#include "sources/ISFShaderCode.h"
#include "sources/ISFTextureSource.h"
#include "sources/ShaderFolder.h"
#include "sources/TrialFrameTurn.h"

#include <QFileInfo>
#include <QOpenGLFunctions_4_3_Core>

namespace {

const QString failurePrefix = QStringLiteral("Shader compilation failed: ");

// Whether the GPU finishes what was sent before the fence within the frame bound.
bool finishesInTime(QOpenGLFunctions_4_3_Core* gl, GLsync fence) {
    const auto bound = std::chrono::nanoseconds(ISFTextureSource::frameBound);
    const GLenum status =
        gl->glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(bound.count()));
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

enum class Finish { onTime, late, never };

// Sends what was drawn and waits for it: within the frame bound, or else one more.
Finish finishOfDrawn(QOpenGLFunctions_4_3_Core* gl) {
    const GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const Finish finish = finishesInTime(gl, fence)   ? Finish::onTime
                          : finishesInTime(gl, fence) ? Finish::late
                                                      : Finish::never;
    gl->glDeleteSync(fence);
    return finish;
}

// Whether a 16 by 16 frame of the scene finishes within the frame bound. It is drawn before the
// turn, so that the driver prepares the draws of several compiles side by side, and sent in it.
// A frame that is late may have waited behind other work in the driver, or on a machine too busy
// to give it the time: once it has finished after all, a second frame, sent with nothing of the
// other compiles ahead of it, decides.
bool finishesSceneTrialFrame(QOpenGLFunctions_4_3_Core* gl, ISFScene& scene,
                             ISFShaderCompiler::Purpose purpose) {
    const QSize side(16, 16);
    const auto first = scene.render(gl, side, 0.0);
    if (!first)
        return false;
    const TrialFrameTurn turn(purpose);
    const Finish finish = finishOfDrawn(gl);
    if (finish != Finish::late)
        return finish == Finish::onTime;
    const auto second = scene.render(gl, side, 0.0);
    return second && finishOfDrawn(gl) == Finish::onTime;
}

QString siblingVertexPath(const QFileInfo& file) {
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".vs"));
}

std::optional<QByteArray> siblingVertexCode(const QFileInfo& file) {
    const QString path = siblingVertexPath(file);
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        return std::nullopt;
    const WholeFile vertex = WholeFile::read(path, ShaderFolder::fileSizeLimit);
    return vertex.isRead() ? std::optional(vertex.bytes()) : std::nullopt;
}

} // namespace

namespace ISFShaderCompiler {

Prepared prepare(const QString& filePath, const QString& id) {
    Prepared prepared;
    Result& result = prepared.result;
    const QFileInfo file(filePath);
    result.info.id = id;
    // Named by its file until its header is read.
    result.info.displayName = id;
    auto fail = [&prepared](const QString& error) {
        prepared.result.info.compilationError = failurePrefix + error;
        return std::move(prepared);
    };

    const WholeFile bytes = WholeFile::read(filePath, ShaderFolder::fileSizeLimit);
    if (!bytes.isRead())
        return fail(bytes.error());
    QString error;
    auto document = ISFDocument::parse(bytes.bytes(), file.completeBaseName(), &error);
    if (!document)
        return fail(error);
    result.info.displayName = document->name();
    result.info.description = document->description();
    result.info.credit = document->credit();
    result.info.categories = document->categories();
    result.info.isfType = document->type();
    result.info.inputs = document->inputInfos();
    result.document = *document;
    auto importedImages = ISFImportedImages::read(*document, file.absolutePath(), &error);
    if (!importedImages)
        return fail(error);
    result.importedImages = std::move(*importedImages);

    // Compiler messages name the user's files: the shader, and its vertex file when it has one.
    const auto vertexCode = siblingVertexCode(file);
    const QString vertexName = vertexCode ? QFileInfo(siblingVertexPath(file)).fileName()
                                          : file.fileName() + QStringLiteral(" (vertex stage)");
    prepared.sources = {
        {vertexName, ISFShaderCode::vertexShader(*document, vertexCode), GL_VERTEX_SHADER},
        {file.fileName(), ISFShaderCode::fragmentShader(*document), GL_FRAGMENT_SHADER}};
    return prepared;
}

Result finish(QOpenGLFunctions_4_3_Core* gl, Prepared prepared, const ISFProgramCache& cache,
              Purpose purpose) {
    Result result = std::move(prepared.result);
    if (result.info.compilationError)
        return result;
    auto fail = [&result](const QString& error) {
        result.info.compilationError = failurePrefix + error;
        result.importedImages.clear();
        return std::move(result);
    };
    // The list keeps nothing the cache gives back in a moment, which a song reads again: a
    // program holds more than a megabyte.
    auto listed = [&result] {
        result.importedImages.clear();
        return std::move(result);
    };
    if (!gl)
        return fail(QStringLiteral("No OpenGL 4.3 context to compile with"));
    QString error;
    ISFProgramCache::Built built = cache.build(prepared.sources, &error);
    if (!built.program)
        return fail(error);
    result.isCached = built.isFromCache;
    // A program from the cache drew its trial frame before it was kept.
    if (built.isFromCache && purpose == Purpose::listing)
        return listed();
    // Any other draws one here: a new program to show that it finishes in time, and one from the
    // cache because the software driver fails a loaded program whose first draw is in another
    // context than the one that loaded it.
    std::shared_ptr<const ShaderProgram> program = std::move(built.program);
    ISFScene trial(result.document, program, result.importedImages);
    if (!finishesSceneTrialFrame(gl, trial, purpose))
        return fail(QStringLiteral("The shader did not finish a trial frame within %1 s.")
                        .arg(double(ISFTextureSource::frameBound.count()) / 1000.0));
    if (!built.isFromCache)
        result.isCached = cache.keep(prepared.sources, *program);
    if (result.isCached && purpose == Purpose::listing)
        return listed();
    result.program = std::move(program);
    return result;
}

Result compile(QOpenGLFunctions_4_3_Core* gl, const QString& filePath, const QString& id,
               const ISFProgramCache& cache, Purpose purpose) {
    return finish(gl, prepare(filePath, id), cache, purpose);
}

} // namespace ISFShaderCompiler
