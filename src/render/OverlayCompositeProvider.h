#pragma once

#include <qopengl.h>

#include <memory>
#include <optional>

class EffectManager;

// What draws the particle and camera overlays for the renderer: one texture to lay over the
// effect shader's picture. Until an overlay composite exists the renderer binds a transparent
// black texture in its place.
class OverlayCompositeProvider {
public:
    virtual ~OverlayCompositeProvider() = default;

    // Render thread, with the renderer's context current. The overlays for a target of the
    // given pixel size, as a texture of the process's share group with premultiplied alpha and
    // its top row first; none when no overlay has anything to show. The effect manager is the
    // renderer's (null when it is gone).
    virtual std::optional<GLuint> compositeTexture(const std::shared_ptr<EffectManager>& manager,
                                                   int width, int height) = 0;
    // Main thread: whether the machine has a camera for the camera overlay to show.
    virtual bool hasCamera() const = 0;
};
