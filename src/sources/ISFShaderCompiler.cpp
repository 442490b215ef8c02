#include "sources/ISFShaderCompiler.h"

#include "platform/ShaderProgram.h"
#include "platform/WholeFile.h"
#include "sources/ISFImportedImages.h"
#include "sources/ISFProgramCache.h"
#include "sources/ISFScene.h"
#include "sources/ISFShaderCode.h"
#include "sources/ISFTextureSource.h"
#include "sources/ShaderFolder.h"

#include <QFileInfo>
#include <QOpenGLFunctions_4_3_Core>

namespace {

const QString failurePrefix = QStringLiteral("Shader compilation failed: ");

// Draws one 16 by 16 frame and waits for it at most the frame bound.
bool finishesSceneTrialFrame(QOpenGLFunctions_4_3_Core* gl, ISFScene& scene) {
    const auto output = scene.render(gl, QSize(16, 16), 0.0);
    if (!output)
        return false;
    const GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const auto bound = std::chrono::nanoseconds(ISFTextureSource::frameBound);
    const GLenum status =
        gl->glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(bound.count()));
    gl->glDeleteSync(fence);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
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
    if (!finishesSceneTrialFrame(gl, trial))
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
