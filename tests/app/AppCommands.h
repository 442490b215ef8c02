/*
 * Sets up the menu commands for tests with the managers they need, keeping settings in a temporary
 * directory. The order of the members matters: each one after the directory is built from members
 * above it, and destruction runs in reverse, so the commands go first and the directory last.
 */
#pragma once

#include "app/MenuCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "services/ProjectBundleManager.h"

#include <QTemporaryDir>

#include <functional>

// The menu commands over the managers they act on, with their own settings file.
struct AppCommands {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    VideoPlayerModel videoModel{defaults};
    std::shared_ptr<EffectManager> effectManager = makeMainThreadShared<EffectManager>(defaults);
    SyphonOutputManager syphonManager{defaults, videoModel.eventLog()};
    OutputLinks outputLinks{effectManager, &syphonManager};
    OutputWindowManager windowManager{defaults, videoModel, outputLinks};
    ProjectBundleManager bundleManager{
        {videoModel, nullptr, nullptr, nullptr, dir.filePath(QStringLiteral("generators"))}};
    MenuCommands commands;

    // By default opening the main window does nothing, and the dialog host's callback returns no
    // widget.
    explicit AppCommands(std::function<void()> openMainWindow = [] {})
        : commands(std::move(openMainWindow), DialogHost([]() -> QWidget* { return nullptr; }),
                   videoModel, windowManager, bundleManager) {}
};
