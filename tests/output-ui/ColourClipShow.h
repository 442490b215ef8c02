#pragma once

#include "output-ui/OutputWindowManager.h"
#include "output/FakeDisplayList.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/PlayerSurface.h"
#include "support/ClipMaker.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/ManualClock.h"
#include "support/OffscreenTarget.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A show of two clips of one colour each, red on note 60 and blue on note 61, crossfading over
// 2 s on a clock the test moves: what the stage's views draw of it is easy to tell apart. The
// clips loop: the one on screen plays on however long a loaded machine takes to the next step
// (a clip that ended would stop the show, and the next one would cut in from black).
struct ColourClipShow {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ManualClock clock;
    VideoPlayerModel model{defaults,
                           {&clock, [](const QByteArray&) { return nullptr; },
                            std::make_shared<FakeAudioOutputDeviceList>()}};
    // What the output draws with and feeds when a test takes it live.
    OutputLinks outputLinks;
    OutputWindowManager windowManager{defaults, model, outputLinks,
                                      std::make_unique<FakeDisplayList>()};
    ClipMaker clips;

    ColourClipShow() {
        model.editor().addVideoSongs(clip(Qt::red), 60, true);
        model.editor().addVideoSongs(clip(Qt::blue), 61, true);
        model.settings().setIsCrossfadeEnabled(true);
        model.settings().setCrossfadeDuration(2000);
    }

    // Plays red, then blue crossfading in: red alone, halfway a mix of both, then blue alone, as
    // the surface's composite shows them.
    testing::AssertionResult crossfadesFromRedToBlue(PlayerSurface& surface);

    // Triggers the note and waits until its clip has taken the stage (it opens on the standby
    // deck first), or failed.
    bool play(int note) {
        model.triggerNote(note);
        return waitUntil([&] { return !model.controller().incomingSong().opening(); });
    }

    QUrl clip(QColor colour) {
        return QUrl::fromLocalFile(
            clips.make(ClipMaker::Spec().size(160, 90).seconds(10).colour(colour)));
    }
};

// Red, green and blue at the centre of the surface's next composite.
inline std::vector<int> compositeCentre(PlayerSurface& surface) {
    QImage picture;
    surface.grabComposite([&](const QImage& composite) { picture = composite; });
    EXPECT_TRUE(waitUntil([&] { return !picture.isNull(); }));
    return picture.isNull()
               ? std::vector<int>{0, 0, 0}
               : PictureMeasure::rgb(picture, picture.width() / 2, picture.height() / 2);
}

inline testing::AssertionResult ColourClipShow::crossfadesFromRedToBlue(PlayerSurface& surface) {
    std::vector<int> seen;
    const auto shows = [&](const char* what, auto isSeen) {
        if (waitUntil([&] { return isSeen(seen = compositeCentre(surface)); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << what << ": " << seen[0] << "," << seen[1] << "," << seen[2];
    };
    if (!play(60)) // a cut, the first play
        return testing::AssertionFailure() << "red never came in";
    if (auto red = shows("red", [](auto c) { return c[0] > 200 && c[2] < 40; }); !red)
        return red;
    const double start = clock.time;
    if (!play(61))
        return testing::AssertionFailure() << "blue never came in";
    clock.time = start + 1.0;
    // Deck B (red, going) lies over deck A (blue, coming), each at half.
    if (auto mix =
            shows("halfway, a mix",
                  [](auto c) { return std::abs(c[0] - 128) < 10 && std::abs(c[2] - 64) < 10; });
        !mix)
        return mix;
    clock.time = start + 2.0;
    return shows("blue", [](auto c) { return c[2] > 200 && c[0] < 40; });
}
