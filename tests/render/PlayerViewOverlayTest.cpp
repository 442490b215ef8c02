/*
 * A deck built without an overlay provider must pick one up from a later update. The renderer
 * first reports null, then, after update() with a filled overlayManager, the very pointer the
 * description holds.
 */
#include "render/OverlayCompositeProvider.h"
#include "render/SimplePlayerView.h"
#include "render/VideoRenderer.h"
#include "support/OffscreenGl.h"

#include <gtest/gtest.h>

TEST(PlayerViewOverlayTest, ADeckTakesOverlaysLinkedAfterItWasMade) {
    // The test compares only the pointer, so an empty answer is enough.
    struct NoOverlay : OverlayCompositeProvider {
        std::optional<GLuint> compositeTexture(const std::shared_ptr<EffectManager>&, int,
                                               int) override {
            return std::nullopt;
        }
        bool hasCamera() const override { return false; }
    };
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    SimplePlayerView::Description description;
    SimplePlayerView deck(description);
    ASSERT_TRUE(deck.renderer());
    EXPECT_EQ(deck.renderer()->overlayProvider(), nullptr);
    description.overlayManager = std::make_shared<NoOverlay>();
    deck.update(description);
    EXPECT_EQ(deck.renderer()->overlayProvider(), description.overlayManager);
}
