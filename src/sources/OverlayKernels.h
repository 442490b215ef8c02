#pragma once

#include <QSize>
#include <QString>
#include <qopengl.h>

#include <array>
#include <memory>

class QOpenGLFunctions_4_3_Core;
class ShaderProgram;

// The compute kernels of the overlays, shipped as "<name>.comp" in the shader folder:
// "overlay_clearTexture", "overlay_particleUpdate", "overlay_particleRender",
// "overlay_composite" and "overlay_cameraProcess". Each is compiled on its first request and
// kept for the life of the process (programs belong to the share group, so every source and
// every render thread uses the same one). Build them with a 4.3 core context current.
namespace OverlayKernels {

struct Kernel {
    // Null when the kernel is missing or did not compile.
    std::shared_ptr<const ShaderProgram> program;
    // False when the shader folder has no kernel of that name.
    bool isFound = false;
    // The kernel's work group size (x, y, z); all 1 without a program.
    std::array<GLint, 3> workGroupSize{1, 1, 1};
    // Why there is no program.
    QString error;
};

Kernel kernel(QOpenGLFunctions_4_3_Core* gl, const QString& name);

// Work groups of `groupSize` invocations that cover `count` (whole groups, rounded up).
inline GLuint groupsToCover(int count, GLint groupSize) {
    return GLuint((count + groupSize - 1) / groupSize);
}

// Runs the bound kernel once per pixel of `output` (bound as image unit 0, in whole work groups
// of the kernel's size), then makes its writes visible to every later reader.
void writeImage(QOpenGLFunctions_4_3_Core* gl, const Kernel& kernel, GLuint output, QSize size);

} // namespace OverlayKernels
