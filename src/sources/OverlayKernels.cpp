#include "sources/OverlayKernels.h"

#include "platform/ShaderLibrary.h"
#include "platform/ShaderProgram.h"

#include <QHash>
#include <QOpenGLFunctions_4_3_Core>

#include <mutex>

namespace OverlayKernels {

Kernel kernel(QOpenGLFunctions_4_3_Core* gl, const QString& name) {
    // Never destroyed: the programs belong to the share group, which outlives every source.
    static auto* const kernels = new QHash<QString, Kernel>;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (const auto cached = kernels->constFind(name); cached != kernels->constEnd())
        return *cached;

    Kernel made;
    const QString fileName = name + QStringLiteral(".comp");
    const auto text = ShaderLibrary::source(fileName, &made.error);
    made.isFound = text.has_value();
    if (text)
        made.program = ShaderProgram::build({{fileName, *text}}, &made.error);
    if (made.program)
        gl->glGetProgramiv(made.program->id(), GL_COMPUTE_WORK_GROUP_SIZE,
                           made.workGroupSize.data());
    kernels->insert(name, made);
    return made;
}

void writeImage(QOpenGLFunctions_4_3_Core* gl, const Kernel& kernel, GLuint output, QSize size) {
    gl->glBindImageTexture(0, output, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    gl->glDispatchCompute(groupsToCover(size.width(), kernel.workGroupSize[0]),
                          groupsToCover(size.height(), kernel.workGroupSize[1]), 1);
    // Whoever reads the picture next (a sampler of another pass or renderer, a read-back) sees
    // every write.
    gl->glMemoryBarrier(GL_ALL_BARRIER_BITS);
    gl->glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
}

} // namespace OverlayKernels
