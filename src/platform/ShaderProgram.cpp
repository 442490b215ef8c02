/*
 * Turns GLSL sources into linked OpenGL programs, and saves and restores such programs in the
 * driver's binary form. build() compiles each source, links the shaders and frees them;
 * fromLibrary() first has ShaderLibrary expand the named files and then calls build(). binary()
 * and fromBinary() are the way round compiling. Both build() and fromBinary() wrap the id only
 * once GL_LINK_STATUS is true, so a ShaderProgram holds a linked program, which its destructor
 * deletes or hands to GpuGarbage.
 */
#include "platform/ShaderProgram.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/ShaderLibrary.h"

#include <QOpenGLFunctions_4_3_Core>
#include <QRegularExpression>

namespace {

// An explicit stage wins over the name. The suffix match is case-sensitive, so "blur.FRAG" has no
// stage unless one is given.
std::optional<GLenum> stageOf(const ShaderProgram::Source& source) {
    if (source.stage != 0)
        return GLenum(source.stage);
    const QString& name = source.name;
    if (name.endsWith(QLatin1String(".vert")))
        return GL_VERTEX_SHADER;
    if (name.endsWith(QLatin1String(".frag")))
        return GL_FRAGMENT_SHADER;
    if (name.endsWith(QLatin1String(".comp")))
        return GL_COMPUTE_SHADER;
    return std::nullopt;
}

// The info log of a shader or a program, read through the matching pair of GL calls.
template <typename GetParameter, typename GetLog>
QString infoLog(QOpenGLFunctions_4_3_Core* gl, GLuint object, GetParameter getParameter,
                GetLog getLog) {
    GLint length = 0;
    (gl->*getParameter)(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log; at least one byte keeps
    // the buffer a valid empty string. Reading it back as a C string drops the zero.
    QByteArray log(std::max(length, 1), '\0');
    (gl->*getLog)(object, log.size(), nullptr, log.data());
    return QString::fromUtf8(log.constData()).trimmed();
}

// A compiler's or linker's log told with its errors first, the first on the line of the message
// itself, then its warnings and notes: a message cut to its first lines still says what is wrong.
// A line is an error when it says "error" before it says "warning" (the message of a warning may
// quote the word).
QString errorsFirst(const QString& log) {
    static const QRegularExpression kind(QStringLiteral("\\b(error|warning)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList errors;
    QStringList others;
    for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first match counts: "warning: treated as error" goes to the others, as does a
        // line with neither word, whose capture is empty. The lines "warning: a", "error: b",
        // "note: c" come out in the order b, a, c.
        const bool isError =
            kind.match(line).captured(1).compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
        (isError ? errors : others) << line.trimmed();
    }
    return (errors + others).join(QLatin1Char('\n'));
}

QString shaderLog(QOpenGLFunctions_4_3_Core* gl, GLuint shader) {
    return infoLog(gl, shader, &QOpenGLFunctions_4_3_Core::glGetShaderiv,
                   &QOpenGLFunctions_4_3_Core::glGetShaderInfoLog);
}

QString programLog(QOpenGLFunctions_4_3_Core* gl, GLuint program) {
    return infoLog(gl, program, &QOpenGLFunctions_4_3_Core::glGetProgramiv,
                   &QOpenGLFunctions_4_3_Core::glGetProgramInfoLog);
}

// Compiles one stage; 0 and a message on failure.
GLuint compile(QOpenGLFunctions_4_3_Core* gl, const ShaderProgram::Source& source, QString* error) {
    const auto stage = stageOf(source);
    if (!stage) {
        *error = QStringLiteral("Shader \"%1\" has no known stage (.vert, .frag or .comp)")
                     .arg(source.name);
        return 0;
    }
    const GLuint shader = gl->glCreateShader(*stage);
    const char* text = source.text.constData();
    const GLint length = static_cast<GLint>(source.text.size());
    gl->glShaderSource(shader, 1, &text, &length);
    gl->glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != GL_TRUE) {
        *error = QStringLiteral("Shader \"%1\" failed to compile: %2")
                     .arg(source.name, errorsFirst(shaderLog(gl, shader)));
        // The log belongs to the shader, so the message above has to be made before this.
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::vector<Source>& sources,
                                                    QString* error) {
    auto* gl = GpuContext::functions();
    if (!gl) {
        *error = QStringLiteral("No OpenGL 4.3 context is current");
        return nullptr;
    }
    std::vector<GLuint> shaders;
    QStringList names;
    for (const Source& source : sources) {
        names << source.name;
        const GLuint shader = compile(gl, source, error);
        if (shader == 0) {
            // compile() has already deleted the shader that failed; the ones compiled before it
            // are still held here.
            for (GLuint compiled : shaders)
                gl->glDeleteShader(compiled);
            return nullptr;
        }
        shaders.push_back(shader);
    }
    const GLuint program = gl->glCreateProgram();
    for (GLuint shader : shaders)
        gl->glAttachShader(program, shader);
    gl->glLinkProgram(program);
    // A linked program keeps its own executable, so the shaders can go whether or not linking
    // worked. Detaching comes first because GL only marks a shader for deletion while it is
    // attached.
    for (GLuint shader : shaders) {
        gl->glDetachShader(program, shader);
        gl->glDeleteShader(shader);
    }
    GLint isLinked = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        *error = QStringLiteral("Shader program \"%1\" failed to link: %2")
                     .arg(names.join(QStringLiteral(" + ")), errorsFirst(programLog(gl, program)));
        gl->glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

std::unique_ptr<ShaderProgram> ShaderProgram::fromLibrary(const QStringList& names,
                                                          QString* error) {
    std::vector<Source> sources;
    for (const QString& name : names) {
        // No generated texts are passed, so each include must be a file in the searched folders.
        // Reading needs no GL context; build() checks for one afterwards.
        auto text = ShaderLibrary::source(name, error);
        if (!text)
            return nullptr;
        sources.push_back({name, *text});
    }
    return build(sources, error);
}

std::optional<ShaderProgram::Binary> ShaderProgram::binary() const {
    auto* gl = GpuContext::functions();
    // Stays 0 without a current context, so that case and a driver without binaries leave by the
    // same return.
    GLint length = 0;
    if (gl)
        gl->glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return std::nullopt;
    Binary binary;
    binary.bytes.resize(length);
    GLenum format = 0;
    // The call takes the buffer size by value and writes back the number of bytes it used, which
    // may be smaller; the array is then cut to that.
    gl->glGetProgramBinary(id_, length, &length, &format, binary.bytes.data());
    if (length <= 0)
        return std::nullopt;
    binary.bytes.resize(length);
    binary.format = format;
    return binary;
}

// There is no error text: a missing context, empty bytes and a refused binary all give null, which
// tells the caller to build from the sources.
std::unique_ptr<ShaderProgram> ShaderProgram::fromBinary(const Binary& binary) {
    auto* gl = GpuContext::functions();
    if (!gl || binary.bytes.isEmpty())
        return nullptr;
    const GLuint program = gl->glCreateProgram();
    gl->glProgramBinary(program, GLenum(binary.format), binary.bytes.constData(),
                        GLsizei(binary.bytes.size()));
    GLint isLinked = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE) {
        // A refused binary leaves its error behind; it was expected, so it goes.
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        gl->glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

// Only the id is handed on, so this object can go at once while the GL program waits for a
// context.
ShaderProgram::~ShaderProgram() {
    if (auto* gl = GpuContext::functions())
        gl->glDeleteProgram(id_);
    else
        GpuGarbage::deleteProgramsLater({id_});
}
