#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

class QOpenGLFunctions_4_3_Core;

// A current 4.3 core context on an offscreen surface, for tests that draw and read pixels back
// (under Xvfb). isValid() is false when the display offers no such context.
class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();

    bool isValid() const { return gl_ != nullptr; }
    QOpenGLFunctions_4_3_Core* gl() const { return gl_; }
    // Leaves the thread without a current context (as the main thread is), and back.
    void release() { context_->doneCurrent(); }
    void makeCurrent() { context_->makeCurrent(&surface_); }

private:
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLContext> context_;
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
};
