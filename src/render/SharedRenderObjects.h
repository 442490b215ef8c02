#pragma once

#include <QString>
#include <qopengl.h>

#include <atomic>
#include <memory>

class EffectProgramCache;

// The GPU objects that every renderer of the process shares, made once on first use and kept
// for the life of the process: whether an OpenGL 4.3 context can be made at all (the device),
// the effect shader's sources (the library), the effect programs (the general one is the
// pipeline, made at once; specialised ones follow on a work thread, see EffectProgramCache) and
// the 1 by 1 transparent black texture bound where there is no overlay composite. They live in the
// process's share group, so every render context can use them.
class SharedRenderObjects {
public:
    // Made on the first call, which must come from the main thread or from a thread whose
    // render context is current; after that any thread. A call made meanwhile waits for it. The
    // first call on the main thread starts building the specialised programs.
    static const SharedRenderObjects& instance();

    // The effect programs; null when the general program could not be made.
    EffectProgramCache* effectPrograms() const { return effectPrograms_.get(); }
    // 0 when it could not be made.
    GLuint fallbackOverlayTexture() const { return fallbackOverlayTexture_; }

    // All four objects exist.
    bool isReady() const;
    // The warm-up is making the objects now, on its own thread: a renderer need not wait for
    // them until it draws.
    static bool isWarmingUp();
    // "OpenGL is ready." when all exist, else what is missing first, in the order above.
    QString statusMessage() const;

private:
    SharedRenderObjects() = default;
    void make();
    void startBuildingVariants();

    bool hasDevice_ = false;
    bool hasLibrary_ = false;
    std::unique_ptr<EffectProgramCache> effectPrograms_;
    GLuint fallbackOverlayTexture_ = 0;
    // Main thread only.
    bool hasStartedVariants_ = false;

    friend class GpuWarmUp;
    static inline std::atomic<bool> isWarmingUp_ = false;
};

class QOffscreenSurface;
class QOpenGLContext;
class QThread;

// Makes the shared GPU objects on a thread of its own, with a render context of its own, while the
// main thread goes on with the boot splash and the managers: building the effect program takes a
// good part of the start-up. A renderer made meanwhile is made at once and waits for the objects
// on its render thread, when it first draws. Made on the main thread, once the application object
// exists.
class GpuWarmUp {
public:
    GpuWarmUp();
    // Waits for the objects.
    ~GpuWarmUp();
    GpuWarmUp(const GpuWarmUp&) = delete;
    GpuWarmUp& operator=(const GpuWarmUp&) = delete;

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QThread> thread_;
};
