// The road from a note to the picture on the X server: two clips of different colours on the
// model's decks, drawn by a player surface whose decks and idle image follow the model as the
// output window's do.
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/PlayerSurface.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/OffscreenTarget.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PictureMeasure::rgb;

// The model's decks at the host time: each at its drawn opacity under the master opacity.
std::vector<SimplePlayerView::Description> decks(VideoPlayerModel& model, double hostTime) {
    std::vector<SimplePlayerView::Description> descriptions(2);
    descriptions[0].textureSource = model.textureSourceA();
    descriptions[1].textureSource = model.textureSourceB();
    for (const ActiveDeck deck : {ActiveDeck::A, ActiveDeck::B})
        descriptions[deck == ActiveDeck::A ? 0 : 1].layerOpacity =
            float(model.drawnDeckOpacity(deck, hostTime) * model.masterOpacity());
    return descriptions;
}

// Shows the model's state at the host time, as the output window does.
void showModel(PlayerSurface& surface, VideoPlayerModel& model, double hostTime) {
    const auto descriptions = decks(model, hostTime);
    for (int index = 0; index < 2; ++index)
        surface.updateDeck(index, descriptions[size_t(index)]);
    surface.setIdleImage(model.showsFallbackImage() ? model.fallbackImage() : QImage());
    surface.setIdleImageOpacity(float(model.logoOpacity()));
}

std::vector<int> centre(PlayerSurface& surface) {
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    EXPECT_TRUE(waitUntil([&] { return !picture.isNull(); }));
    return picture.isNull() ? std::vector<int>{0, 0, 0} : rgb(picture, 80, 45);
}

} // namespace

TEST(PlaybackRenderingTest, ANoteCrossfadesFromClipToClipAndAStopFadesToTheIdleImage) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    VideoPlayerModel model(defaults,
                           {&HostClock::shared(), [](const QByteArray&) { return nullptr; },
                            std::make_shared<FakeAudioOutputDeviceList>()});
    ClipMaker clips;
    const auto clip = [&](QColor colour) {
        return QUrl::fromLocalFile(
            clips.make(ClipMaker::Spec().size(160, 90).seconds(10).colour(colour)));
    };
    model.addVideoSongs(clip(Qt::red), 60, false);
    model.addVideoSongs(clip(Qt::blue), 61, false);
    model.setIsCrossfadeEnabled(true);
    model.setCrossfadeDuration(2000);

    QImage idle(16, 9, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    model.setFallbackImage(idle);

    PlayerSurface surface(decks(model, HostClock::seconds()), false);
    surface.resize(160, 90);
    surface.show();

    model.triggerNote(60); // clip A: a cut, the first play
    showModel(surface, model, HostClock::seconds());
    std::vector<int> seen;
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[0] > 200 && seen[2] < 40;
    })) << "clip A: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    const double start = HostClock::seconds();
    model.triggerNote(61); // clip B crossfades in over 2 s
    showModel(surface, model, start + 1.0);
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        // Deck B (red, going) lies over deck A (blue, coming), each at half.
        return std::abs(seen[0] - 128) < 10 && std::abs(seen[2] - 64) < 10;
    })) << "halfway, a mix: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    showModel(surface, model, start + 2.0);
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[2] > 200 && seen[0] < 40;
    })) << "clip B: "
        << seen[0] << "," << seen[1] << "," << seen[2];

    model.stopPlayback();
    ASSERT_TRUE(waitUntil([&] { return !model.isStopping(); }));
    showModel(surface, model, HostClock::seconds());
    ASSERT_TRUE(waitUntil([&] {
        seen = centre(surface);
        return seen[1] > 200 && seen[0] < 40 && seen[2] < 40;
    })) << "the idle image: "
        << seen[0] << "," << seen[1] << "," << seen[2];
    surface.shutdown();
}
