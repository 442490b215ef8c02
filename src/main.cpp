#include "app/CorvanelApp.h"
#include "app/StartUp.h"
#include "platform/AppIdentity.h"
#include "platform/ApplicationSetup.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/QuitDeadline.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "render/SharedRenderObjects.h"

#include <QApplication>

int main(int argc, char** argv) {
    FontConfigWarmUp fontConfig;
    prepareApplication();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(appDisplayName());
    // SIGTERM, SIGINT and SIGHUP quit like the Quit command: settings are written, nothing cut.
    QuitSignals quitSignals;
    // Once quitting, the process ends within a few seconds, even with a thread stuck in the
    // driver: the settings are written as the quit begins.
    QuitDeadline::install();

    // A second launch hands over to the running process and leaves.
    SingleInstance instance;
    if (instance.notifyRunningInstance())
        return 0;
    instance.listen();

    // The renderers' shared GPU objects are made meanwhile on a thread of their own.
    GpuWarmUp gpuWarmUp;
    // The main window shows its boot splash first; the managers and the window's content are
    // made once it has painted.
    fontConfig.wait();
    StartUp startUp(UserDefaults::standard());
    QObject::connect(&startUp, &StartUp::appStarted, &instance, [&instance](CorvanelApp& corvanel) {
        QObject::connect(&instance, &SingleInstance::activationRequested, &corvanel,
                         &CorvanelApp::handleSecondLaunch);
    });
    return app.exec();
}
