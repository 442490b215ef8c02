/*
 * Takes a kernel file through a chain of checks, builds it into a program and proves on a tiny
 * picture that it ends in time. The checks run from cheap to costly, and the first that fails puts
 * its text into the result and ends the job. The program is stored in the result only after the
 * last check, so a result holds either a program or an error. All GL work happens on the calling
 * thread, which has to have the context current.
 */
#include "sources/CustomKernelCompiler.h"

#include "platform/ShaderProgram.h"
#include "platform/WholeFile.h"
#include "sources/GeneratorKernels.h"
#include "sources/GeneratorUniforms.h"
#include "sources/ShaderFolder.h"

#include <QOpenGLFunctions_4_3_Core>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

constexpr int trialFrameSide = 16;

// One dispatch of the program over a small picture, waited for at most the bound.
bool finishesKernelTrialFrame(QOpenGLFunctions_4_3_Core* gl, GLuint program) {
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, trialFrameSide, trialFrameSide);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The block has to agree with the picture's real size, as a kernel may divide by the
    // resolution or loop up to it.
    GeneratorUniforms uniforms;
    uniforms.resolutionX = uniforms.resolutionY = float(trialFrameSide);
    GLuint buffer = 0;
    gl->glGenBuffers(1, &buffer);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);

    gl->glUseProgram(program);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
    gl->glBindImageTexture(0, texture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    // The same texture serves as the previous frame, so a kernel that reads image unit 1 finds a
    // valid image there.
    gl->glBindImageTexture(1, texture, 0, GL_FALSE, 0, GL_READ_ONLY, GL_RGBA8);
    // One work group runs, so the number of pixels computed is the kernel's own local size.
    gl->glDispatchCompute(1, 1, 1);
    const GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const auto bound = std::chrono::nanoseconds(CustomKernelCompiler::trialFrameBound);
    // The flush bit sends the commands to the GPU before waiting; without it the fence might never
    // be reached and the wait would use up the full bound.
    const GLenum status =
        gl->glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(bound.count()));
    gl->glDeleteSync(fence);
    gl->glUseProgram(0);
    gl->glDeleteBuffers(1, &buffer);
    gl->glDeleteTextures(1, &texture);
    // A timeout and a failed wait both count as not finished.
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

// The file as UTF-8 text; none when it cannot be read or is not UTF-8.
std::optional<QByteArray> readKernelFile(const QString& path) {
    const WholeFile file = WholeFile::read(path, ShaderFolder::fileSizeLimit);
    if (!file.isRead())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoded text serves only to find errors; the caller gets the file's bytes unchanged.
    const QString text = decoder(file.bytes());
    if (decoder.hasError())
        return std::nullopt;
    return file.bytes();
}

} // namespace

namespace CustomKernelCompiler {

bool isKernelName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QByteArray kernelText(const QString& kernelName, const QByteArray& fileText) {
    const QByteArray function = "generator_" + kernelName.toLatin1();
    // After the preamble, the separator starts on the line numbered firstUserLine - 3.
    return "#line " + QByteArray::number(firstUserLine - 3) + "\n\n// === USER SHADER ===\n\n" +
           fileText + "\nvoid main() {\n    " + function + "(gl_GlobalInvocationID.xy);\n}\n";
}

Result compile(QOpenGLFunctions_4_3_Core* gl, const Job& job) {
    Result result;
    // Filled in before any check, so a kernel that fails still appears in the list under its name,
    // with its error.
    result.info.kernelName = job.kernelName;
    result.info.displayName = job.metadata.displayName;
    result.info.parameterLabels = job.metadata.parameterLabels;
    result.info.needsPreviousFrame = job.metadata.needsPreviousFrame;
    auto fail = [&result](QString error) {
        result.info.compilationError = std::move(error);
        return result;
    };

    // Has to come first: the name goes unescaped into the regular expression and into the GLSL
    // text below.
    if (!isKernelName(job.kernelName))
        return fail(QStringLiteral("The file name cannot name a kernel: use letters, digits and "
                                   "underscores, not starting with a digit."));
    const auto fileText = readKernelFile(job.filePath);
    if (!fileText)
        return fail(QStringLiteral("Could not read file"));
    const QString function = QStringLiteral("generator_") + job.kernelName;
    // The word boundary keeps a longer name such as "my_generator_x" from matching "generator_x".
    // Testing here gives a clearer message than the compiler would for the call in main().
    const QRegularExpression declaration(QStringLiteral("\\b%1\\s*\\(").arg(function));
    if (!declaration.match(QString::fromUtf8(*fileText)).hasMatch())
        return fail(QStringLiteral("Kernel function '%1' not found. The kernel must be named '%1'.")
                        .arg(function));
    // Tested after the file checks, so errors in the file itself are reported even without a
    // context.
    if (!gl)
        return fail(QStringLiteral("No OpenGL 4.3 context to compile with"));

    QString error;
    std::shared_ptr<const ShaderProgram> program =
        GeneratorKernels::build(function, kernelText(job.kernelName, *fileText), &error);
    if (!program)
        return fail(error);
    if (!finishesKernelTrialFrame(gl, program->id()))
        return fail(QStringLiteral("The kernel did not finish a trial frame within %1 s.")
                        .arg(double(trialFrameBound.count()) / 1000.0));
    result.program = std::move(program);
    return result;
}

} // namespace CustomKernelCompiler
