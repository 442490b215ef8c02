#pragma once

#include "EventLoopFor.h"
#include "app/CorvanelApp.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// The program as it runs on stage, in this process: the application object over settings,
// libraries and caches of its own (XDG folders in a temporary folder that goes with it), its
// main window shown and wired. `prepare` writes what the program finds at its start: settings
// into the store, files into its folders (the environment names them by then).
class BenchProgram {
public:
    explicit BenchProgram(const std::function<void(UserDefaults&)>& prepare = {}) {
        if (prepare)
            prepare(store_);
        app_.emplace(store_);
        app_->showMainWindow();
    }

    CorvanelApp& app() { return *app_; }
    bool isWired() { return runEventsUntil([this] { return app_->hasRunWiring(); }, 120); }

    // Runs the event loop until `isDone` holds, looking every 50 ms; false after `seconds`.
    static bool runEventsUntil(const std::function<bool()>& isDone, double seconds) {
        QElapsedTimer timer;
        timer.start();
        while (!isDone()) {
            if (timer.elapsed() > seconds * 1000)
                return false;
            runEventLoopFor(0.05);
        }
        return true;
    }

private:
    struct Home {
        Home() {
            for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
                qputenv(name, QFile::encodeName(folder.filePath(QString::fromLatin1(name))));
        }
        QTemporaryDir folder;
    };
    Home home_;
    UserDefaults store_{home_.folder.filePath(QStringLiteral("defaults.json"))};
    std::optional<CorvanelApp> app_;
};
