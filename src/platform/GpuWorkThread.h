#pragma once

#include <QOffscreenSurface>
#include <QThread>

#include <functional>
#include <memory>

class QOpenGLContext;
class QOpenGLFunctions_4_3_Core;

// A thread of its own with a 4.3 core context of the process's share group current, for GPU work
// that must not hold up the main thread or a render thread (compiling user shaders, their trial
// frames). Work runs one piece after another in the order it was posted; what it makes (programs,
// textures) belongs to the share group, so render threads can use it.
//
// Made and destroyed on the main thread. The destructor lets the work already posted finish.
class GpuWorkThread {
public:
    // The functions of the thread's context; null when the system offers no 4.3 context.
    using Work = std::function<void(QOpenGLFunctions_4_3_Core* gl)>;

    GpuWorkThread();
    ~GpuWorkThread();
    GpuWorkThread(const GpuWorkThread&) = delete;
    GpuWorkThread& operator=(const GpuWorkThread&) = delete;

    // Any thread.
    void post(Work work);

private:
    QOffscreenSurface surface_;
    // Lives in the thread and is made current there from its start.
    std::unique_ptr<QOpenGLContext> context_;
    QThread thread_;
    std::unique_ptr<QObject> receiver_;
};
