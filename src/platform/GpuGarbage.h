#pragma once

#include <qopengl.h>

#include <vector>

class QOpenGLFunctions_4_3_Core;

// GL objects of the process's share group that must be deleted where no context is current
// (an owner destroyed on the main thread): they wait here until a render thread collects them
// with its context current. Any thread.
namespace GpuGarbage {

void deleteLater(std::vector<GLuint> textures, std::vector<GLuint> buffers);
// Linked shader programs (a user shader's program dropped with the last song that played it).
void deleteProgramsLater(std::vector<GLuint> programs);
// Fence syncs of GPU work that nobody waits for any more.
void deleteSyncsLater(std::vector<GLsync> syncs);
// Deletes what waits; call with a context of the share group current.
void collect(QOpenGLFunctions_4_3_Core* gl);

} // namespace GpuGarbage
