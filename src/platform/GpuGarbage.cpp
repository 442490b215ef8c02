#include "platform/GpuGarbage.h"

#include <QOpenGLFunctions_4_3_Core>

#include <mutex>

namespace {
std::mutex mutex;
std::vector<GLuint> waitingTextures;
std::vector<GLuint> waitingBuffers;
std::vector<GLsync> waitingSyncs;
} // namespace

void GpuGarbage::deleteLater(std::vector<GLuint> textures, std::vector<GLuint> buffers) {
    std::lock_guard lock(mutex);
    waitingTextures.insert(waitingTextures.end(), textures.begin(), textures.end());
    waitingBuffers.insert(waitingBuffers.end(), buffers.begin(), buffers.end());
}

void GpuGarbage::deleteSyncsLater(std::vector<GLsync> syncs) {
    std::lock_guard lock(mutex);
    waitingSyncs.insert(waitingSyncs.end(), syncs.begin(), syncs.end());
}

void GpuGarbage::collect(QOpenGLFunctions_4_3_Core* gl) {
    std::vector<GLuint> textures, buffers;
    std::vector<GLsync> syncs;
    {
        std::lock_guard lock(mutex);
        if (waitingTextures.empty() && waitingBuffers.empty() && waitingSyncs.empty())
            return;
        textures.swap(waitingTextures);
        buffers.swap(waitingBuffers);
        syncs.swap(waitingSyncs);
    }
    gl->glDeleteTextures(GLsizei(textures.size()), textures.data());
    gl->glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    for (GLsync sync : syncs)
        gl->glDeleteSync(sync);
}
