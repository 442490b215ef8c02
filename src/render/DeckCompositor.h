#pragma once

#include "render/QuadPass.h"

#include <QSize>
#include <QSizeF>
#include <qopengl.h>

#include <span>

class FramebufferTexture;

// The compositor pass of a window that shows decks: lays the decks' pictures and the idle
// image, bottom to top, over black, each at its opacity, into the window's flat composite; and
// draws that composite into the window. Render thread, with the window's context current.
class DeckCompositor {
public:
    struct Layer {
        GLuint texture = 0;
        float opacity = 1;
        // A picture drawn on the GPU (a deck's framebuffer) covers the target; an uploaded image
        // (the idle image) is fitted inside it with its aspect kept.
        bool isDrawnPicture = true;
        QSizeF imageSize;

        bool operator==(const Layer&) const = default;
    };

    DeckCompositor();
    ~DeckCompositor();
    DeckCompositor(const DeckCompositor&) = delete;
    DeckCompositor& operator=(const DeckCompositor&) = delete;

    // Builds the compositor's shader once; false when it cannot be built (logged once).
    bool prepare(QOpenGLFunctions_4_3_Core* gl);
    // Clears the target to opaque black and blends the layers over it in order.
    void compose(QOpenGLFunctions_4_3_Core* gl, std::span<const Layer> layers,
                 FramebufferTexture& target);
    // Draws a composite (top row at t = 1) into a framebuffer of the given size, unblended.
    void present(QOpenGLFunctions_4_3_Core* gl, GLuint composite, GLuint framebuffer, QSize size);
    void release(QOpenGLFunctions_4_3_Core* gl);

private:
    void drawLayer(QOpenGLFunctions_4_3_Core* gl, const Layer& layer, QSize targetSize);

    QuadPass pass_;
    GLint opacityLocation_ = -1;
    GLint isDrawnPictureLocation_ = -1;
    GLint fitLocation_ = -1;
};
