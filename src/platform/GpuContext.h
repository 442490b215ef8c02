#pragma once

#include <QSurfaceFormat>

#include <memory>

class QOpenGLContext;
class QOpenGLFunctions_4_3_Core;

// OpenGL contexts of the process. Every context shares objects with the process-wide share
// context (textures made on one render thread draw on another); each render thread makes its
// own 4.3 core context with createRenderContext().
namespace GpuContext {

// OpenGL 4.3 core profile, double-buffered, swap interval 1 (vsync where the system offers it).
QSurfaceFormat renderFormat();

// Call before the application object is made: sets the default surface format and asks Qt for
// the process-wide share context.
void prepareProcess();

// A new 4.3 core context in the process's share group, not yet current anywhere. Create it on
// the thread that owns the surface, move it to the render thread before making it current.
// Empty when the system offers no such context.
std::unique_ptr<QOpenGLContext> createRenderContext();

// The 4.3 core functions of the current context; null when none is current or it is older.
QOpenGLFunctions_4_3_Core* functions();

} // namespace GpuContext
