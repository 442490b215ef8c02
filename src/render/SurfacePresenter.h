#pragma once

#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

// Draws a player surface's composite into its window in place of the plain copy: the output
// window draws it through its corner pin with its overlays. Render thread, with the surface's
// context current.
class SurfacePresenter {
public:
    virtual ~SurfacePresenter() = default;

    // Draws the composite (top row at t = 1) into the window's framebuffer of `size` pixels.
    virtual void present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint framebuffer,
                         QSize size) = 0;
    // Whether present() would draw the composite as it is, covering the window (no correction,
    // nothing over it): the surface may then draw a lone deck straight into the window. Any
    // thread.
    virtual bool drawsCompositeAsItIs() const = 0;
    // The render thread ends: free the GPU objects.
    virtual void release(QOpenGLFunctions_4_3_Core* gl) = 0;
};
