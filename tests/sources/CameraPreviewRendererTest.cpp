/*
 * Runs the camera preview renderer tick by tick on a fake camera and looks at the image it offers
 * after each tick. Without a picture the image stays null and only some ticks are logged. With
 * one, the raw picture comes first and the processed one replaces it some ticks later; the two are
 * told apart by size alone.
 */
#include "sources/CameraPreviewRenderer.h"

#include "platform/CameraCapture.h"
#include "platform/MainThreadDeleter.h"
#include "render/EffectManager.h"
#include "support/FakeCameraBackend.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct PreviewBench {
    PreviewBench() {
        auto made = std::make_unique<FakeCameraBackend>();
        made->devices = {{QStringLiteral("cam-0"), QStringLiteral("Camera")}};
        // The capture takes ownership of the backend, so this plain pointer is kept for delivering
        // pictures and is valid only while the capture lives.
        backend = made.get();
        capture = std::make_unique<CameraCapture>(defaults.store, std::move(made));
    }

    TemporaryDefaults defaults;
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults.store);
    FakeCameraBackend* backend = nullptr;
    std::unique_ptr<CameraCapture> capture;
};

} // namespace

TEST(CameraPreviewRendererTest, WithoutACameraPictureTheImageStaysEmptyAndEverySixtiethTickSaysSo) {
    PreviewBench bench;
    LogCapture log;
    const auto renderer =
        CameraPreviewRenderer::create(*bench.capture, bench.effects->effect<CameraOverlayEffect>());
    ASSERT_TRUE(renderer);
    // Ticks are logged at 1, 61 and 121, so 121 ticks are the fewest that give three messages.
    for (int tick = 0; tick < 121; ++tick)
        renderer->renderFrame();
    EXPECT_TRUE(renderer->previewImage().isNull());
    EXPECT_EQ(log.count(QStringLiteral("renderFrame[1]: no camera texture")), 1);
    EXPECT_EQ(log.count(QStringLiteral("renderFrame[61]: no camera texture")), 1);
    EXPECT_EQ(log.count(QStringLiteral("no camera texture")), 3);
}

TEST(CameraPreviewRendererTest, TheRawPictureShowsUntilTheProcessedOneIsReady) {
    PreviewBench bench;
    bench.effects->effect<CameraOverlayEffect>().setProcessingMode(
        CameraOverlayEffect::ProcessingMode::raw);
    bench.capture->start();
    // Lets events queued by the start run before the first picture is delivered.
    QCoreApplication::processEvents();
    bench.backend->deliver(FakeCameraBackend::greenFieldWithRedSquare({48, 27}));
    const auto renderer =
        CameraPreviewRenderer::create(*bench.capture, bench.effects->effect<CameraOverlayEffect>());
    ASSERT_TRUE(renderer);
    renderer->renderFrame();
    EXPECT_EQ(renderer->previewImage().size(), QSize(48, 27)) << "the raw camera picture";
    QImage processed;
    // Processing may take several ticks; the limit of 20 makes the test fail rather than loop
    // forever.
    for (int tick = 0; tick < 20 && processed.isNull(); ++tick) {
        renderer->renderFrame();
        if (renderer->previewImage().size() == QSize(380, 200))
            processed = renderer->previewImage();
    }
    ASSERT_FALSE(processed.isNull());
    EXPECT_GT(qRed(processed.pixel(190, 100)), 100) << "the red square in the middle";
}
