#include "platform/AppIdentity.h"
#include "platform/ApplicationSetup.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    prepareApplication();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(appDisplayName());
    // Closing the main window leaves the show running: MIDI, OSC and the output stay alive.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (instance.notifyRunningInstance())
        return 0;
    instance.listen();

    QMainWindow window;
    window.setWindowTitle(appDisplayName());
    window.resize(1100, 750);
    auto* quit = new QAction(QObject::tr("Quit"), &window);
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, &app, &QCoreApplication::quit);
    window.addAction(quit);

    auto showRequest = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showMainWindowRequested, [&window](const Notification&) {
            window.show();
            window.raise();
            window.activateWindow();
        });
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        NotificationCenter::defaultCenter().post(NotificationName::showMainWindowRequested);
    });

    window.show();
    return app.exec();
}
