// The main thread changes what a player surface shows while its render thread draws.
#include "render/PlayerSurface.h"

#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "render/VideoEffect.h"
#include "support/EffectFields.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Two decks, the idle image, the shared effects and the MIDI overlay are changed from the main
// thread while frames are being drawn. Frame counts of the two sources show that drawing began,
// kept going through the changes and went on after the test gave up its manager pointer.
TEST(PlayerSurfaceThreadSafety, DecksEffectsAndTheIdleImageChangeWhileTheRenderThreadDraws) {
    QImage image(32, 18, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    auto red = std::make_shared<StillTextureSource>(StillTextureSource::picture(image));
    image.fill(Qt::blue);
    auto blue = std::make_shared<StillTextureSource>(
        StillTextureSource::picture(image, VideoFrameLayout::Nv12));
    TemporaryDefaults settings;
    auto manager = makeMainThreadShared<EffectManager>(settings.store);

    SimplePlayerView::Description first;
    first.textureSource = red;
    first.effectManager = manager;
    SimplePlayerView::Description second;
    second.textureSource = blue;
    second.effectManager = manager;
    PlayerSurface surface({first, second}, false);
    surface.resize(64, 36);
    surface.show();
    // Under ThreadSanitizer the software rasteriser draws a frame in seconds on a busy machine.
    const int slowFrames = 60000;
    ASSERT_TRUE(
        waitUntil([&] { return red->frameCount() > 0 && blue->frameCount() > 0; }, slowFrames));

    // The moduli differ so that source swaps, visibility, cached-only drawing and effect switches
    // fall out of step and meet in many combinations. At step 7 both decks name red; at step 2
    // both name blue.
    for (int step = 0; step < 400; ++step) {
        first.textureSource = step % 2 ? red : blue;
        first.usesCachedFramesOnly = step % 3 == 0;
        first.isVisible = step % 5 != 0;
        first.layerOpacity = float(step % 10) / 10;
        // The last value cycles through 0, 0.5, 1 and 1.5.
        first.opacityFade = {1, 0, HostClock::seconds(), step % 4 * 0.5};
        second.textureSource = step % 7 ? blue : red;
        surface.updateDecks({first, second});
        manager->effect<InvertEffect>().setIsOn(step % 2 == 0);
        manager->effect<ZoomEffect>().setIsOn(true);
        manager->effect<ZoomEffect>().setAmount(float(step) / 400);
        MidiEffectOverlay overlay;
        overlay[slot("shockwaveIsOn")] = float(step % 2);
        overlay[slot("shockwaveIntensity")] = 0.5f;
        manager->setMidiOverlay(overlay);
        // Runs at eight steps; the idle opacity alternates between 0 and 0.5.
        if (step % 50 == 0) {
            surface.setIdleImage(image);
            surface.setIdleImageOpacity(float(step % 100) / 100);
            surface.grabComposite([](const QImage&) {});
        }
        // The loop occupies the main thread, so events queued for it get their turn here.
        QCoreApplication::processEvents();
    }
    // The sum is compared because step 399 leaves both decks on red, so blue's own count may stand
    // still.
    const int drawn = red->frameCount() + blue->frameCount();
    ASSERT_TRUE(
        waitUntil([&] { return red->frameCount() + blue->frameCount() > drawn + 3; }, slowFrames));
    // The render thread may hold the last reference to the manager for a moment.
    manager.reset();
    ASSERT_TRUE(
        waitUntil([&] { return red->frameCount() + blue->frameCount() > drawn + 6; }, slowFrames));
    surface.shutdown();
}
