#include "sources/OverlayManager.h"

#include "OverlayTesting.h"
#include "platform/CameraCapture.h"
#include "platform/MainThreadDeleter.h"
#include "render/CameraPreset.h"
#include "render/EffectManager.h"
#include "render/VideoRenderer.h"
#include "support/FakeCameraBackend.h"
#include "support/ManualClock.h"
#include "support/OffscreenGl.h"
#include "support/OffscreenTarget.h"
#include "support/StillTextureSource.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>
#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

using OverlayTesting::readTexture;
using OverlayTesting::textureSize;

const QSize cameraPictureSize(48, 27);

struct ManagerBench {
    ManagerBench() {
        auto backend = std::make_unique<FakeCameraBackend>();
        backend->devices = {{QStringLiteral("cam-0"), QStringLiteral("Camera")}};
        camera = backend.get();
        manager = std::make_unique<OverlayManager>(defaults.store, std::move(backend), clock);
    }
    ~ManagerBench() {
        // The sources go with the context current.
        manager.reset();
    }

    // One overlay frame, its GPU work then finished.
    std::optional<GLuint> frame(QSize size = {64, 36}) {
        const auto texture = manager->compositeTexture(effects, size.width(), size.height());
        gpu.gl()->glFinish();
        return texture;
    }
    // The overlay once every pass has had its picture finished (each hands out the newest
    // finished one), with the camera delivering a green field with a red square.
    std::optional<GLuint> settledFrame(QSize size = {64, 36}) {
        std::optional<GLuint> texture;
        for (int attempt = 0; attempt < 5; ++attempt) {
            QCoreApplication::processEvents(); // the camera's set-up
            camera->deliver(FakeCameraBackend::greenFieldWithRedSquare(cameraPictureSize));
            texture = frame(size);
        }
        return texture;
    }
    CameraCapture& capture() { return manager->ensureCameraCapture(); }

    OffscreenGl gpu;
    TemporaryDefaults defaults;
    ManualClock clock;
    FakeCameraBackend* camera = nullptr;
    std::unique_ptr<OverlayManager> manager;
    std::shared_ptr<EffectManager> effects = makeMainThreadShared<EffectManager>(defaults.store);
};

CameraPreset builtInPreset(const QString& name) {
    for (const CameraPreset& preset : CameraPreset::builtInPresets())
        if (preset.name == name)
            return preset;
    return {};
}

} // namespace

TEST(OverlayManagerTest, EachOverlayAloneComesBackItselfAndBothAreComposited) {
    struct Case {
        bool particles;
        bool camera;
        QSize overlay; // none when empty
    };
    // At 1920 × 1080 the particles are 480 × 270 and the camera 640 × 360.
    const Case cases[] = {
        {false, false, {}},
        {true, false, {480, 270}},
        {false, true, {640, 360}},
        {true, true, {640, 360}},
    };
    for (const Case& c : cases) {
        ManagerBench bench;
        ASSERT_TRUE(bench.gpu.isValid());
        bench.effects->effect<ParticlesOverlayEffect>().setIsOn(c.particles);
        bench.effects->effect<CameraOverlayEffect>().setIsOn(c.camera);
        const auto texture = bench.settledFrame({1920, 1080});
        const QSize size = texture ? textureSize(bench.gpu.gl(), *texture) : QSize();
        EXPECT_EQ(size, c.overlay) << c.particles << c.camera;
    }
}

TEST(OverlayManagerTest, NoEffectManagerNoOverlay) {
    ManagerBench bench;
    bench.effects->effect<ParticlesOverlayEffect>().setIsOn(true);
    EXPECT_EQ(bench.manager->compositeTexture(nullptr, 64, 36), std::nullopt);
    bench.manager->setEffectManager(bench.effects);
    bench.frame();
    EXPECT_TRUE(bench.manager->compositeTexture(nullptr, 64, 36)) << "the held one is used";
}

TEST(OverlayManagerTest, TheCameraRunsWhileItsEffectIsOnOrKeptAlive) {
    ManagerBench bench;
    bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
    EXPECT_EQ(bench.frame(), std::nullopt) << "the first frame starts the camera";
    EXPECT_TRUE(bench.capture().isStarting());
    ASSERT_TRUE(bench.settledFrame());
    EXPECT_TRUE(bench.capture().isRunning());

    // Kept alive: off changes nothing, and on again shows the camera without a restart.
    bench.manager->setKeepCameraAlive(true);
    bench.effects->effect<CameraOverlayEffect>().setIsOn(false);
    EXPECT_EQ(bench.frame(), std::nullopt);
    EXPECT_TRUE(bench.capture().isRunning());
    bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
    EXPECT_TRUE(bench.frame());
    EXPECT_EQ(bench.camera->sessionsStarted, 1);

    // Not kept alive: off stops the camera; on starts it again.
    bench.manager->setKeepCameraAlive(false);
    bench.effects->effect<CameraOverlayEffect>().setIsOn(false);
    bench.frame();
    EXPECT_FALSE(bench.capture().isRunning());
    EXPECT_FALSE(bench.camera->isOpen());
    bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
    ASSERT_TRUE(bench.settledFrame());
    EXPECT_EQ(bench.camera->sessionsStarted, 2);
}

TEST(OverlayManagerTest, ACameraThatGoesAwayLeavesTheParticles) {
    ManagerBench bench;
    bench.effects->effect<ParticlesOverlayEffect>().setIsOn(true);
    bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
    ASSERT_TRUE(bench.settledFrame());
    bench.camera->loseCamera();
    bench.camera->devices.clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bench.capture().isRunning());
    bench.frame();
    const auto texture = bench.frame();
    ASSERT_TRUE(texture) << "the particles still show";
    EXPECT_EQ(textureSize(bench.gpu.gl(), *texture), QSize(64, 36));
}

TEST(OverlayManagerTest, StartCameraStartsTheStoredChoice) {
    ManagerBench bench;
    bench.manager->startCamera();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bench.capture().isRunning());
    EXPECT_EQ(bench.camera->openDevice->id, QStringLiteral("cam-0"));
}

TEST(OverlayManagerTest, TheCameraIsKeyedAsItsModeSays) {
    // The camera shows a green field with a red square in its middle third; at 64 × 36 the
    // overlay keeps the picture's aspect. Pixels: (r, g, b, a), premultiplied.
    struct Case {
        QString preset;
        QRgb field;
        QRgb square;
    };
    const Case cases[] = {
        // Bright parts (the green) become a white silhouette at opacity 0.7; the red is too dark.
        {QStringLiteral("White Silhouette"), qRgba(179, 179, 179, 179), qRgba(0, 0, 0, 0)},
        // Green keyed out; the red kept at opacity 0.9.
        {QStringLiteral("Green Screen"), qRgba(0, 0, 0, 0), qRgba(230, 0, 0, 230)},
        // The picture itself at opacity 0.7.
        {QStringLiteral("Raw Feed"), qRgba(0, 179, 0, 179), qRgba(179, 0, 0, 179)},
        // Edges only: neither inside the square nor in the field.
        {QStringLiteral("Neon Edges"), qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ManagerBench bench;
        bench.effects->effect<CameraOverlayEffect>().applyPreset(builtInPreset(c.preset));
        bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
        const auto texture = bench.settledFrame();
        ASSERT_TRUE(texture) << c.preset.toStdString();
        const QImage picture = readTexture(bench.gpu.gl(), *texture);
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 2 && std::abs(qAlpha(a) - qAlpha(b)) <= 2;
        };
        EXPECT_TRUE(near(picture.pixel(3, 3), c.field))
            << c.preset.toStdString() << " field " << std::hex << picture.pixel(3, 3);
        EXPECT_TRUE(near(picture.pixel(32, 18), c.square))
            << c.preset.toStdString() << " square " << std::hex << picture.pixel(32, 18);
        if (c.preset == QStringLiteral("Neon Edges")) {
            int edgePixels = 0;
            for (int x = 0; x < 64; ++x)
                edgePixels += qAlpha(picture.pixel(x, 18)) > 100 ? 1 : 0;
            EXPECT_GE(edgePixels, 2) << "the square's left and right sides";
        }
    }
}

TEST(OverlayManagerTest, TheMirrorFlipsTheCameraLeftToRight) {
    // A picture whose left half is red and right half green, shown raw.
    for (const bool isMirrored : {false, true}) {
        ManagerBench bench;
        CameraOverlayEffect& camera = bench.effects->effect<CameraOverlayEffect>();
        camera.applyPreset(builtInPreset(QStringLiteral("Raw Feed")));
        camera.setFlipHorizontal(isMirrored ? 1 : 0);
        camera.setIsOn(true);
        QImage halves(cameraPictureSize, QImage::Format_RGBA8888);
        halves.fill(QColor(0, 255, 0));
        for (int y = 0; y < halves.height(); ++y)
            for (int x = 0; x < halves.width() / 2; ++x)
                halves.setPixelColor(x, y, QColor(255, 0, 0));
        std::optional<GLuint> texture;
        for (int attempt = 0; attempt < 4 && !texture; ++attempt) {
            QCoreApplication::processEvents();
            bench.camera->deliver(halves);
            texture = bench.frame();
        }
        ASSERT_TRUE(texture);
        const QImage picture = readTexture(bench.gpu.gl(), *texture);
        EXPECT_EQ(qRed(picture.pixel(4, 18)) > 100, !isMirrored);
        EXPECT_EQ(qGreen(picture.pixel(4, 18)) > 100, isMirrored);
    }
}

TEST(OverlayManagerTest, TheRendererLaysTheMovingParticlesOverItsPicture) {
    ManagerBench bench;
    QImage grey(16, 9, QImage::Format_RGBA8888);
    grey.fill(QColor(40, 40, 40));
    const auto renderer = VideoRenderer::create(
        std::make_shared<StillTextureSource>(StillTextureSource::picture(grey)), bench.clock);
    ASSERT_TRUE(renderer);
    renderer->setEffectManager(bench.effects);
    renderer->setOverlayProvider(std::shared_ptr<OverlayManager>(std::move(bench.manager)));
    OffscreenTarget target(bench.gpu.gl(), {96, 54});
    const auto drawFrames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            bench.clock.time = bench.clock.time + 1.0 / 30.0;
            target.draw(*renderer);
        }
        return target.read();
    };
    const QImage without = drawFrames(3);
    bench.effects->effect<ParticlesOverlayEffect>().setDensity(1);
    bench.effects->effect<ParticlesOverlayEffect>().setOpacity(1);
    bench.effects->effect<ParticlesOverlayEffect>().setStyle(0.9f);
    bench.effects->effect<ParticlesOverlayEffect>().setIsOn(true);
    const QImage with = drawFrames(3);
    const QImage later = drawFrames(3);
    EXPECT_GT(PictureMeasure::meanDifference(without, with), 0.5) << "particles show";
    EXPECT_GT(PictureMeasure::meanDifference(with, later), 0.1) << "and move";
    bench.effects->effect<ParticlesOverlayEffect>().setIsOn(false);
    EXPECT_EQ(drawFrames(2), without) << "off: the picture alone again";
    renderer->releaseGpuResources();
}

TEST(OverlayManagerTest, BothOnShowTheCameraOverTheParticles) {
    ManagerBench bench;
    bench.effects->effect<CameraOverlayEffect>().applyPreset(
        builtInPreset(QStringLiteral("Green Screen")));
    bench.effects->effect<CameraOverlayEffect>().setIsOn(true);
    bench.effects->effect<ParticlesOverlayEffect>().setDensity(1);
    bench.effects->effect<ParticlesOverlayEffect>().setOpacity(1);
    bench.effects->effect<ParticlesOverlayEffect>().setStyle(0.9f);
    bench.effects->effect<ParticlesOverlayEffect>().setIsOn(true);
    const auto texture = bench.settledFrame({128, 72});
    ASSERT_TRUE(texture);
    const QImage picture = readTexture(bench.gpu.gl(), *texture);
    ASSERT_EQ(picture.size(), QSize(128, 72));
    // The keyed-out field lets the particles through; the red square covers them.
    int fieldParticles = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool isSquare = x > 44 && x < 84 && y > 26 && y < 46;
            const QRgb pixel = picture.pixel(x, y);
            if (isSquare) {
                EXPECT_GE(qRed(pixel), 225) << x << "," << y;
                EXPECT_LE(qGreen(pixel), 40) << "a particle on top at " << x << "," << y;
            } else
                fieldParticles += qAlpha(pixel) > 0 ? 1 : 0;
        }
    EXPECT_GT(fieldParticles, 50);
}

// The stage and a song editor's preview draw through the one manager, each with its own effects:
// with the particles and the camera on in both, every frame gets the composite of its own
// effects, of its own size and with its own particles, however the two views' frames alternate.
TEST(OverlayManagerTest, EachEffectManagerIsHandedItsOwnComposite) {
    ManagerBench bench;
    struct View {
        std::shared_ptr<EffectManager> effects;
        QSize size;
        float colorMode; // warm white, or led by the (silent) bands: cool grey-blue
        bool isWarm;
    };
    const View views[] = {
        {bench.effects, {128, 72}, 0.0f, true},
        {makeMainThreadShared<EffectManager>(bench.defaults.store), {96, 54}, 1.0f, false},
    };
    for (const View& view : views) {
        CameraOverlayEffect& camera = view.effects->effect<CameraOverlayEffect>();
        camera.applyPreset(builtInPreset(QStringLiteral("Green Screen")));
        camera.setIsOn(true);
        ParticlesOverlayEffect& particles = view.effects->effect<ParticlesOverlayEffect>();
        particles.setDensity(1);
        particles.setOpacity(1);
        particles.setStyle(0.9f);
        particles.setColorMode(view.colorMode);
        particles.setIsOn(true);
    }
    for (int frame = 0; frame < 16; ++frame) {
        SCOPED_TRACE(frame);
        const View& view = views[frame % 2];
        bench.clock.time = bench.clock.time + 1.0 / 30; // the particles come in and move
        QCoreApplication::processEvents(); // the camera's set-up
        bench.camera->deliver(FakeCameraBackend::greenFieldWithRedSquare(cameraPictureSize));
        const auto texture =
            bench.manager->compositeTexture(view.effects, view.size.width(), view.size.height());
        bench.gpu.gl()->glFinish();
        if (frame < 6)
            continue; // each pass hands out its newest finished picture: the first are empty
        ASSERT_TRUE(texture);
        const QImage picture = readTexture(bench.gpu.gl(), *texture);
        ASSERT_EQ(picture.size(), view.size);
        // Red over blue in the particles beside the camera's red square (in the middle third).
        int warmth = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (x < picture.width() / 4 || x >= picture.width() * 3 / 4)
                    warmth += qRed(picture.pixel(x, y)) - qBlue(picture.pixel(x, y));
        EXPECT_EQ(warmth > 0, view.isWarm) << "warmth " << warmth;
    }
}
