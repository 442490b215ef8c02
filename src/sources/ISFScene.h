#pragma once

#include "sources/ISFDocument.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <qopengl.h>

#include <memory>
#include <optional>
#include <vector>

class QOpenGLFunctions_4_3_Core;
class ShaderProgram;

// An ISF shader ready to draw: its document and its program (compiled off the render thread),
// and the pictures of its named passes. Each render runs every pass in order with the inputs at
// their defaults; a pass with a target writes that target's picture for the passes after it
// (and, when persistent, for the next frame), the last pass writes a new output texture (through
// its target when it has one, float or 8-bit, scaled to the output). Picture inputs read one
// transparent pixel; imported pictures read their files' pictures.
//
// Rendered on one render thread at a time, with a context of the share group current.
class ISFScene {
public:
    // The largest side of a pass picture.
    static constexpr int maxPassSide = 8192;

    // The program is null when the shader did not compile: the scene then draws nothing. The
    // imported pictures (RGBA, top row first) follow the document's order.
    ISFScene(ISFDocument document, std::shared_ptr<const ShaderProgram> program,
             QList<QImage> importedImages = {});
    ~ISFScene();
    ISFScene(const ISFScene&) = delete;
    ISFScene& operator=(const ISFScene&) = delete;

    const ISFDocument& document() const { return document_; }

    struct Output {
        GLuint texture = 0;
        // Deletes the texture when the last copy goes.
        std::shared_ptr<const void> hold;
    };
    // Issues the passes for an output of the size at the scene time (seconds); the caller waits
    // for the GPU. None when the scene cannot render or the size is below 1 by 1.
    std::optional<Output> render(QOpenGLFunctions_4_3_Core* gl, QSize size, double time);

private:
    struct Target {
        // Read by later passes, and written by the pass of the target.
        GLuint read = 0;
        GLuint write = 0;
        QSize size;
        bool isFloat = false;
    };

    QSize passSize(const ISFDocument::Pass& pass, QSize outputSize) const;
    void ensureTarget(QOpenGLFunctions_4_3_Core* gl, Target& target, QSize size, bool isFloat);
    static void clearTexture(QOpenGLFunctions_4_3_Core* gl, GLuint texture);
    static void showTarget(QOpenGLFunctions_4_3_Core* gl, const Target& target, GLuint output,
                           QSize outputSize);
    void bindPicture(QOpenGLFunctions_4_3_Core* gl, const QString& name, GLuint texture, QSize size,
                     int& unit);
    void setInputDefaults(QOpenGLFunctions_4_3_Core* gl, int& unit);
    GLint location(QOpenGLFunctions_4_3_Core* gl, const QByteArray& name);
    GLuint transparentPixel(QOpenGLFunctions_4_3_Core* gl);
    void bindImportedImages(QOpenGLFunctions_4_3_Core* gl, int& unit);

    const ISFDocument document_;
    const std::shared_ptr<const ShaderProgram> program_;
    // Uploaded on the first render, then the pictures are let go.
    QList<QImage> importedImages_;
    std::vector<GLuint> importedTextures_;
    std::vector<QSize> importedSizes_;
    QHash<QString, Target> targets_;
    QHash<QByteArray, GLint> locations_;
    GLuint transparentPixel_ = 0;
    std::optional<double> lastTime_;
    int frameIndex_ = 0;
};
