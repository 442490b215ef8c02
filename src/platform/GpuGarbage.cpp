/*
 * Gathers GL object names from several threads in one set of lists behind a mutex, and deletes
 * them when collect() runs with a context current. The functions that add to the lists make no GL
 * call themselves.
 */
#include "platform/GpuGarbage.h"

#include <QOpenGLFunctions_4_3_Core>

#include <mutex>

namespace {

struct Waiting {
    std::vector<GLuint> textures;
    std::vector<GLuint> buffers;
    std::vector<GLuint> programs;
    std::vector<GLsync> syncs;

    size_t count() const {
        return textures.size() + buffers.size() + programs.size() + syncs.size();
    }
};

std::mutex mutex;
Waiting waiting;

// Each list is appended under its own lock, so a collect() may fall between the textures and
// buffers of one deleteLater(); the buffers then go with the next collect().
template <typename T> void append(std::vector<T>& to, const std::vector<T>& more) {
    std::lock_guard lock(mutex);
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

void GpuGarbage::deleteLater(std::vector<GLuint> textures, std::vector<GLuint> buffers) {
    append(waiting.textures, textures);
    append(waiting.buffers, buffers);
}

void GpuGarbage::deleteProgramsLater(std::vector<GLuint> programs) {
    append(waiting.programs, programs);
}

void GpuGarbage::deleteSyncsLater(std::vector<GLsync> syncs) {
    append(waiting.syncs, syncs);
}

void GpuGarbage::collect(QOpenGLFunctions_4_3_Core* gl) {
    Waiting taken;
    {
        std::lock_guard lock(mutex);
        if (waiting.count() == 0)
            return;
        // The swap empties `waiting` under the lock, so each entry is deleted once, and the GL
        // calls run without holding up threads that append.
        std::swap(taken, waiting);
    }
    gl->glDeleteTextures(GLsizei(taken.textures.size()), taken.textures.data());
    gl->glDeleteBuffers(GLsizei(taken.buffers.size()), taken.buffers.data());
    for (GLuint program : taken.programs)
        gl->glDeleteProgram(program);
    for (GLsync sync : taken.syncs)
        gl->glDeleteSync(sync);
}
