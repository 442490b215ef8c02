#pragma once

#include "render/EffectUniforms.h"
#include "render/TextureFrame.h"

#include <QSize>
#include <qopengl.h>

#include <optional>

// What a renderer's last picture was drawn from: the source's frame (none for the empty
// picture), the target, the effect block and whether an overlay lay over it. A draw from the same
// things gives the same picture, unless the picture moves with time alone (an effect is on, or
// the overlays show: both read the clock). The frame is kept while remembered, so its textures
// cannot be written with another picture under the same names.
class DrawnPicture {
public:
    struct Recipe {
        std::optional<TextureFrame> frame;
        GLuint framebuffer = 0;
        QSize size;
        EffectUniforms block;
        bool hasOverlay = false;
    };

    // Whether a picture drawn from `recipe` may differ from the last one, time aside.
    bool differsFrom(const Recipe& recipe) const;
    // Whether the picture drawn from `recipe` changes with time alone.
    static bool movesWithTime(const Recipe& recipe);

    void remember(Recipe recipe) { last_ = std::move(recipe); }
    void forget() { last_.reset(); }

private:
    std::optional<Recipe> last_;
};
