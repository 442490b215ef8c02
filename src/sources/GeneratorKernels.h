#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ShaderProgram;

// The compute kernels of the generators. A kernel is GLSL compiled after the shipped preamble
// (generator_preamble.glsl: the version, the 16 by 16 work group, the GeneratorUniforms block,
// the output image at unit 0, the previous frame at unit 1 and the shared noise and colour
// helpers); each built-in kernel ships as "generator_<kernel name>.comp". Programs belong to the
// process's share group; build them with a 4.3 core context current.
namespace GeneratorKernels {

// Compiles a kernel text after the preamble. On failure no program, and *error carries the
// compiler's log, whose line numbers are those of the kernel text.
std::unique_ptr<ShaderProgram> build(const QString& name, const QByteArray& kernelText,
                                     QString* error);

struct BuiltIn {
    // Null when the kernel is missing or did not compile.
    std::shared_ptr<const ShaderProgram> program;
    // False when the library has no kernel of that name.
    bool isFound = false;
    // Why there is no program.
    QString error;
};

// The program of the shipped kernel "generator_<kernelName>", compiled on the first request and
// kept for the life of the process (every source of that generator uses it). A name that is no
// plain identifier is not found.
BuiltIn builtIn(const QString& kernelName);

} // namespace GeneratorKernels
