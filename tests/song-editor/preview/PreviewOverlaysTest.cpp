#include "../EditorFixture.h"

#include "audio/AudioReactiveEngine.h"
#include "output-ui/PlayerStackView.h"
#include "platform/CameraCapture.h"
#include "playback/Setlist.h"
#include "render/CameraPreset.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/SongEditorWindow.h"
#include "song-editor/SongEditorWindowManager.h"
#include "song-editor/preview/ChoreographyPreviewPanel.h"
#include "sources/OverlayManager.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioInputCapture.h"
#include "support/FakeCameraBackend.h"
#include "support/OffscreenTarget.h"
#include "support/SurfacePicture.h"

#include <QTest>

namespace {

// The editor's preview draws the particles and the camera of its own choreography through the
// overlay manager the window manager was made with, on a lane of the preview's own effects.
class PreviewOverlays : public EditorFixture {
protected:
    void SetUp() override {
        auto backend = std::make_unique<FakeCameraBackend>();
        backend->devices = {{QStringLiteral("cam-0"), QStringLiteral("Camera")}};
        camera = backend.get();
        overlays = std::make_shared<OverlayManager>(defaults.store, std::move(backend));
        manager = std::make_unique<SongEditorWindowManager>(defaults.store, videoModel, effects,
                                                            overlays);
        manager->setAudioSinks(FakeAudioSink::factory(sounds));

        // A grey clip: every frame is the same picture, so what differs is the overlays.
        Song song;
        song.name = QStringLiteral("Grey");
        song.url = QUrl::fromLocalFile(
            clips.make(ClipMaker::Spec().size(160, 90).seconds(8).colour(QColor(60, 60, 60))));
        videoModel.setlist().append(song);
        ASSERT_TRUE(manager->openEditor({song.id}, SongDetailTab::choreography));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(manager->editorWindow()));
        model = manager->editorViewModel();
        ASSERT_TRUE(waitUntil([&] { return model->media().songDuration() != 60; }));
        view = qobject_cast<SongEditorView*>(manager->editorWindow()->content());
        ASSERT_TRUE(view && view->previewPanel()->preview());
    }
    void TearDown() override { manager->closeEditor(); }

    // Paused at the time: the picture the preview draws there.
    QImage pictureAt(double seconds) {
        model->transport().setPlayheadPosition(seconds);
        model->transport().seek(seconds);
        return nextComposite(view->previewPanel()->preview()->surface());
    }
    // Whether the preview, paused at the time, comes to show what `shows` looks for, while
    // `meanwhile` runs between tries. The preview draws every 1/30 s, so the first pictures after
    // a seek may still be those from before it.
    bool comesToShow(
        double seconds, const std::function<bool(const QImage&)>& shows,
        const std::function<void()>& meanwhile = [] {}) {
        return waitUntil([&] {
            meanwhile();
            const QImage picture = pictureAt(seconds);
            return !picture.isNull() && shows(picture);
        });
    }

    ClipMaker clips;
    FakeCameraBackend* camera = nullptr;
    std::shared_ptr<OverlayManager> overlays;
    std::unique_ptr<SongEditorWindowManager> manager;
    SongEditorViewModel* model = nullptr;
    SongEditorView* view = nullptr;
};

TEST_F(PreviewOverlays, ParticlesAndCameraEventsShowInThePreviewInsideTheirEvents) {
    model->transport().setPlayheadPosition(1);
    model->editing().addEvent(QStringLiteral("particles")); // 1…3 s
    model->transport().setPlayheadPosition(4);
    const CameraPreset& rawFeed = CameraPreset::builtInPresets().last();
    ASSERT_EQ(rawFeed.name, QStringLiteral("Raw Feed"));
    model->editing().addCameraEvent(rawFeed); // 4…6 s

    // The grey frame without any event.
    QImage without;
    ASSERT_TRUE(comesToShow(7, [&](const QImage& picture) {
        without = picture;
        return PictureMeasure::rgb(picture, picture.width() / 2, picture.height() / 2)[0] > 40;
    }));
    EXPECT_TRUE(comesToShow(2, [&](const QImage& picture) {
        return picture.size() == without.size() &&
               PictureMeasure::meanDifference(picture, without) > 1;
    })) << "the particles";
    // The camera's green field, at 0.7 over the grey.
    const QSize cameraPicture(160, 90);
    EXPECT_TRUE(comesToShow(
        5,
        [](const QImage& picture) {
            const std::vector<int> corner =
                PictureMeasure::rgb(picture, picture.width() / 8, picture.height() / 8);
            return corner[1] > 150 && corner[0] < 100;
        },
        [&] { camera->deliver(FakeCameraBackend::greenFieldWithRedSquare(cameraPicture)); }))
        << "the camera";
    EXPECT_TRUE(overlays->ensureCameraCapture().isRunning());
}

// The particles follow the live sound whether or not a song plays on the stage: led by the
// bands, the new ones come in cool grey-blue in silence and red under a loud bass.
TEST_F(PreviewOverlays, TheParticlesFollowTheLiveSoundWithNothingPlayingOnTheStage) {
    FakeAudioInputCapture capture;
    AudioReactiveEngine engine(defaults.store, capture);
    overlays->setAudioReactiveEngine(&engine);
    model->transport().setPlayheadPosition(1);
    model->editing().addEvent(QStringLiteral("particles")); // 1…3 s
    const QUuid event = model->document().choreography().events[0].id;
    for (const int keyframe : {0, 1})
        model->editing().updateKeyframe(event, QStringLiteral("particles.colorMode"), keyframe,
                                        keyframe, 1.0f);
    ASSERT_FALSE(videoModel.state().isPlaying());

    // Red over blue, per pixel: the grey clip has as much of each.
    const auto redness = [](const QImage& picture) {
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                sum += qRed(picture.pixel(x, y)) - qBlue(picture.pixel(x, y));
        return sum / (picture.width() * picture.height());
    };
    double seen = 0;
    EXPECT_TRUE(comesToShow(2, [&](const QImage& picture) { return (seen = redness(picture)) < -1; }))
        << "silence: " << seen;
    engine.startEffects(effects);
    EXPECT_TRUE(comesToShow(
        2, [&](const QImage& picture) { return (seen = redness(picture)) > 1; },
        [&] { capture.deliver(FakeAudioInputCapture::bassTone()); }))
        << "a loud bass: " << seen;
}

} // namespace
