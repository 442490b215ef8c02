// A current render context on the main thread, shared by a whole benchmark program.
#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>

#include <memory>

struct BenchGpu {
    BenchGpu();
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLContext> context;
    QOpenGLFunctions_4_3_Core* gl = nullptr;
};

// Made on first use and kept to the end of the process: the context must not outlive the
// application object.
BenchGpu& gpu();
