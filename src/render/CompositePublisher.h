#pragma once

#include <QSize>
#include <qopengl.h>

class QOpenGLFunctions_4_3_Core;

// Where a player surface hands its flat composite once per output frame, before the composite
// is drawn to the window: the frame share of the output window. Render thread, with the
// surface's context current.
class CompositePublisher {
public:
    virtual ~CompositePublisher() = default;

    // Whether a frame would go anywhere now (a server runs); read before every frame.
    virtual bool isPublishing() const = 0;
    // The composite of the given pixel size, as a texture of the process's share group with its
    // top row at t = 1 (readers that want the top row first flip it). Its contents stay until
    // the next frame; copy what is kept. The surface may drop its last reference to the publisher
    // on the render thread.
    virtual void publish(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) = 0;
};
