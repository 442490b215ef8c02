#pragma once

#include "render/TextureFrame.h"

#include <QSizeF>

#include <cstdint>
#include <optional>

class QOpenGLFunctions_4_3_Core;

// A producer of pictures for the renderer: video, generators, ISF shaders. Sources are
// compared by identity. frame() runs on the render thread of the one view that pulls the
// source; preferredFPS() and needsFPSUpdate are for the main thread.
class TextureSource {
public:
    virtual ~TextureSource() = default;

    // Prepares GPU resources, with the render thread's context current and its functions;
    // shaders come from ShaderLibrary. Called before the first frame() and again whenever a
    // renderer starts pulling the source (possibly with another context: use its functions
    // from then on).
    virtual void setup(QOpenGLFunctions_4_3_Core* gl) = 0;
    // The picture to show at the host time (seconds of the host clock, when it will be shown)
    // for an output of the given pixel size; none when nothing can be shown.
    virtual std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) = 0;
    // The last picture made, for views that show the source without pulling it.
    virtual std::optional<TextureFrame> cachedFrame() const = 0;
    // The rate, in frames per second, at which the source wants to be drawn.
    virtual int preferredFPS() const = 0;
    // True when preferredFPS() may have changed; the player view reads it and sets it back.
    virtual bool needsFPSUpdate() const = 0;
    virtual void setNeedsFPSUpdate(bool isNeeded) = 0;
    // True while the source has no picture and makes none until the main thread gives it
    // something to show (a player with nothing loaded): a surface may then rest. Any thread.
    virtual bool hasNothingToShow() const { return false; }
    // Frames of the source that came due since the last call and were never handed out: the
    // puller came too late for them. Render thread of the puller. A source that makes its
    // picture when asked (a generator) misses none.
    virtual int64_t takeMissedFrames() { return 0; }
};
