#pragma once

#include "output-ui/OutputWindowManager.h"
#include "output/FakeDisplayList.h"
#include "output/SyphonOutputManager.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"

#include <QColor>
#include <QTemporaryDir>
#include <QtGui/qrgb.h>

#include <cstdlib>

// The output's managers over a settings file of their own and a display list the test lays out.
struct OutputFixture {
    explicit OutputFixture(int displayCount = 1) {
        auto list = std::make_unique<FakeDisplayList>(displayCount);
        displays = list.get();
        windowManager =
            std::make_unique<OutputWindowManager>(defaults, videoModel, links, std::move(list));
    }
    ~OutputFixture() {
        if (windowManager && windowManager->isOutputVisible())
            toggle();
    }

    void toggle(bool passSyphon = true) {
        links.syphonManager = passSyphon ? &syphonManager : nullptr;
        windowManager->toggleOutput();
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    // The managers the video player model works with; none unless a test names one.
    PlaybackLinks playbackLinks;
    VideoPlayerModel videoModel{defaults, VideoPlayerModel::Platform(),
                                VideoPlayerModel::Shared{.links = &playbackLinks}};
    std::shared_ptr<EffectManager> effectManager = makeMainThreadShared<EffectManager>(defaults);
    SyphonOutputManager syphonManager{defaults, videoModel.eventLog()};
    OutputLinks links{effectManager, &syphonManager};
    FakeDisplayList* displays;
    std::unique_ptr<OutputWindowManager> windowManager;
};

// Whether each of the pixel's red, green and blue is within the tolerance of the colour's.
inline bool isNear(QRgb pixel, const QColor& expected, int tolerance = 8) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}
