#pragma once

#include "app/MenuCommands.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"

#include <QTemporaryDir>

#include <functional>

// The menu commands over a video player model with its own settings file.
struct AppCommands {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    VideoPlayerModel videoModel{defaults};
    MenuCommands commands;

    explicit AppCommands(std::function<void()> openMainWindow = [] {})
        : commands(std::move(openMainWindow), videoModel) {}
};
