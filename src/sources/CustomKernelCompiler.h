#pragma once

#include "sources/CustomGeneratorInfo.h"
#include "sources/CustomGeneratorMetadata.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

class QOpenGLFunctions_4_3_Core;
class ShaderProgram;

// Compiles one custom generator kernel. A kernel file holds GLSL 4.30 compute code with a
// function `void generator_<kernel>(uvec2 gid)` that writes one pixel with imageStore; it is
// compiled after the generator preamble (the uniform block `gen`, the image `outputTexture`, the
// previous frame, the noise and colour helpers). Compiler messages count lines as the combined
// text does: line n of the kernel file is line n + 105.
namespace CustomKernelCompiler {

// The line of the combined text that holds the kernel file's first line.
constexpr int firstUserLine = 106;
// A kernel that has not finished a 16 by 16 trial frame by then is not used.
constexpr std::chrono::milliseconds trialFrameBound{2000};

struct Job {
    QString kernelName;
    QString filePath;
    CustomGeneratorMetadata metadata;
};

struct Result {
    CustomGeneratorInfo info;
    // Null unless the kernel compiled, has its function and finished its trial frame.
    std::shared_ptr<const ShaderProgram> program;
};

// A kernel name is a GLSL identifier: letters, digits and underscores, not starting with a digit.
bool isKernelName(const QString& name);

// The text compiled after the preamble: the separator, the kernel file and a main() that calls
// the kernel's function.
QByteArray kernelText(const QString& kernelName, const QByteArray& fileText);

// Reads, checks and compiles the job's file with the given context current (gl may be null
// when the system offers no context: the kernel then gets an error).
Result compile(QOpenGLFunctions_4_3_Core* gl, const Job& job);

} // namespace CustomKernelCompiler
