// When a renderer's next picture would come out as its last one.
#include "render/DrawnPicture.h"

#include "support/EffectFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A frame of made-up texture names, kept alive by a hold of its own (pointing at nothing, as
// the shader scenes' holds do).
TextureFrame frameOf(GLuint texture) {
    TextureFrame frame;
    frame.texture = texture;
    frame.size = QSizeF(16, 9);
    // A null pointer given together with a deleter still gets a control block, so two calls yield
    // holds that are equal by address but have different owners. The case with the same texture
    // name under another hold depends on that.
    frame.hold = std::shared_ptr<const void>(nullptr, [](const void*) {});
    return frame;
}

DrawnPicture::Recipe recipeOf(std::optional<TextureFrame> frame) {
    return {std::move(frame), 7, QSize(16, 9), {}, false};
}

} // namespace

TEST(DrawnPictureTest, OnlyAnotherFrameTargetBlockOrOverlayMakesAnotherPicture) {
    // One frame is copied into the recipes below, so they share its hold. Calling frameOf(3) anew
    // would count as another picture.
    const TextureFrame shown = frameOf(3);
    DrawnPicture last;
    EXPECT_TRUE(last.differsFrom(recipeOf(shown))) << "nothing drawn yet";
    last.remember(recipeOf(shown));

    auto later = recipeOf(shown);
    // A difference in time is left out of the comparison; whether the clock matters to a picture
    // is answered separately by movesWithTime.
    later.block.time = 42;
    EXPECT_FALSE(last.differsFrom(later)) << "the clock alone";

    struct Case {
        const char* what;
        std::function<void(DrawnPicture::Recipe&)> change;
    };
    const Case cases[] = {
        {"another texture", [](auto& r) { r.frame = frameOf(4); }},
        {"the same texture name under another hold", [](auto& r) { r.frame = frameOf(3); }},
        {"no frame", [](auto& r) { r.frame.reset(); }},
        {"another target", [](auto& r) { r.framebuffer = 8; }},
        {"another size", [](auto& r) { r.size = QSize(32, 18); }},
        {"an effect parameter", [](auto& r) { r.block[field("zoomAmount")] = 0.5f; }},
        {"an overlay", [](auto& r) { r.hasOverlay = true; }},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy of the remembered recipe keeps the changes from adding up, so
        // a failure names the one difference that went unnoticed.
        auto recipe = recipeOf(shown);
        c.change(recipe);
        EXPECT_TRUE(last.differsFrom(recipe)) << c.what;
    }
}

TEST(DrawnPictureTest, APictureMovesWithTimeWhileAnEffectIsOnOrAnOverlayShows) {
    auto still = recipeOf(frameOf(3));
    EXPECT_FALSE(DrawnPicture::movesWithTime(still));
    auto withEffect = still;
    withEffect.block[field("smearIsOn")] = 1;
    EXPECT_TRUE(DrawnPicture::movesWithTime(withEffect));
    auto withOverlay = still;
    withOverlay.hasOverlay = true;
    EXPECT_TRUE(DrawnPicture::movesWithTime(withOverlay));
    // The smear flag stays at 1 in this copy, so only the missing frame can turn the answer to
    // false.
    auto empty = withEffect;
    empty.frame.reset();
    EXPECT_FALSE(DrawnPicture::movesWithTime(empty)) << "the empty picture reads no effect";

    DrawnPicture last;
    last.remember(empty);
    auto emptyWithOtherBlock = empty;
    // With a frame, this same change of zoomAmount makes another picture, as the first test shows;
    // without one it must not.
    emptyWithOtherBlock.block[field("zoomAmount")] = 0.5f;
    EXPECT_FALSE(last.differsFrom(emptyWithOtherBlock)) << "the empty picture reads no block";
}
