#include "app/CorvanelApp.h"
#include "platform/AppIdentity.h"
#include "platform/ApplicationSetup.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareApplication();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(appDisplayName());
    // SIGTERM, SIGINT and SIGHUP quit like the Quit command: settings are written, nothing cut.
    QuitSignals quitSignals;

    // A second launch hands over to the running process and leaves.
    SingleInstance instance;
    if (instance.notifyRunningInstance())
        return 0;
    instance.listen();

    CorvanelApp corvanel(UserDefaults::standard());
    QObject::connect(&instance, &SingleInstance::activationRequested, &corvanel,
                     &CorvanelApp::handleReopen);
    corvanel.showMainWindow();
    return app.exec();
}
