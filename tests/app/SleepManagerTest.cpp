/*
 * Checks when sleep prevention starts, what it asks of the screen saver service and what it logs
 * when no service answers. A manager receives a ProcessActivity built on chosen bus connections: a
 * private session bus with a fake screen saver, a bus without that service, or no bus at all.
 * Activation happens after construction, once events are processed, so the tests wait for a state
 * or a log line instead of reading it at once. The last test starts the real program with bus
 * addresses that lead nowhere.
 */
#include "app/SleepManager.h"

#include "platform/ProcessActivity.h"

#include "FakeScreenSaver.h"
#include "PrivateSessionBus.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString activatedLine =
    QStringLiteral("Sleep prevention activated: Display and system sleep disabled.");

// A connection that never reached a bus.
QDBusConnection noBus() {
    // Naming a connection that was never opened gives a QDBusConnection that is not connected, so
    // calls on it fail without touching the buses of the machine.
    return QDBusConnection(QStringLiteral("no bus"));
}

// Sleep prevention that asks on these connections.
std::unique_ptr<ProcessActivity> activityOn(const QDBusConnection& sessionBus,
                                            const QDBusConnection& systemBus) {
    // Only the names are handed over. QtDBus keeps its connections by name for the whole process,
    // so a name is enough to find the connection again.
    return std::make_unique<ProcessActivity>(sessionBus.name(), systemBus.name());
}

// Members are built in this order, and the service connection needs the bus above it. The fake is
// declared before the connection that exports it, so it is destroyed after it.
struct ScreenSaverOnBus {
    PrivateSessionBus bus;
    FakeScreenSaver screenSaver;
    QDBusConnection service = bus.connect(QStringLiteral("screen saver"));

    bool registerService() {
        // The object is exported before the name is claimed, so a client that sees the name also
        // finds the object behind it. If the export fails, the name is not claimed.
        return service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                      QDBusConnection::ExportAllSlots) &&
               service.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
};

} // namespace

TEST(SleepManagerTest, InhibitsTheScreenSaverOnceWithTheReasonAndLogsOnce) {
    ScreenSaverOnBus desktop;
    ASSERT_TRUE(desktop.bus.isRunning());
    ASSERT_TRUE(desktop.registerService());
    // Capturing starts before the manager exists and outlives the inner block, so it also holds
    // the line logged by the destructor.
    LogCapture log;
    {
        SleepManager manager(activityOn(desktop.bus.connect(QStringLiteral("app")), noBus()));
        EXPECT_FALSE(manager.isActive()); // it begins once the main thread is free
        ASSERT_TRUE(waitUntil([&] { return bool(manager.isActive()); }, 10000));
        manager.enable(); // again: harmless
        // Gives work queued by the second enable() a chance to run before the inhibitions are
        // counted. Without it a repeated request could arrive after the check.
        QCoreApplication::processEvents();

        ASSERT_EQ(desktop.screenSaver.inhibitions.size(), 1);
        EXPECT_EQ(desktop.screenSaver.inhibitions[0].application, QStringLiteral("Corvanel"));
        EXPECT_EQ(desktop.screenSaver.inhibitions[0].reason,
                  QStringLiteral("Corvanel Live Performance"));
        EXPECT_EQ(log.count(activatedLine), 1);
    }
    // Destroying the manager ends the inhibition it holds.
    ASSERT_EVENTUALLY_EQ(desktop.screenSaver.releases.size(), 1, 10000);
    // The release must carry the cookie of the fake, because a screen saver uses it to tell which
    // inhibition ends.
    EXPECT_EQ(desktop.screenSaver.releases[0], FakeScreenSaver::cookie);
    EXPECT_EQ(log.count(QStringLiteral("SleepManager deinitialized.")), 1);
}

TEST(SleepManagerTest, WithoutAnyBusItLogsOneWarningAndStaysInactive) {
    LogCapture log;
    SleepManager manager(activityOn(noBus(), noBus()));
    // The spy is attached before any events run, so an activation deferred to the event loop would
    // still be counted.
    QSignalSpy activations(&manager, &SleepManager::isActiveChanged);
    ASSERT_EVENTUALLY_EQ(log.count(QStringLiteral("Sleep prevention unavailable")), 1, 5000);
    EXPECT_FALSE(manager.isActive());
    EXPECT_EQ(activations.count(), 0);
    EXPECT_EQ(log.count(activatedLine), 0);
}

// Here the connection itself works, but nobody owns the screen saver name on it. The outcome must
// match the case with no bus: one warning and no activation.
TEST(SleepManagerTest, ABusWithoutTheServiceCountsAsUnavailable) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    LogCapture log;
    SleepManager manager(activityOn(bus.connect(QStringLiteral("app")), noBus()));
    ASSERT_EVENTUALLY_EQ(log.count(QStringLiteral("Sleep prevention unavailable")), 1, 10000);
    EXPECT_FALSE(manager.isActive());
}

TEST(SleepManagerTest, TheProgramStartsWithoutABus) {
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // D-Bus clients may look for the user's bus socket in this directory. Pointing it at an empty
    // folder keeps the real session bus out of reach.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=%1").arg(runtime.filePath("no-session-bus")));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=%1").arg(runtime.filePath("no-system-bus")));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Both output streams go into one buffer, so the checks need not know which of them carries
    // the log.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanel"));
    ASSERT_TRUE(program.waitForStarted(10000));

    QByteArray output;
    // Ends when the first paint is logged, when 30 seconds pass without new output, or when the
    // program exits. A failed start therefore reaches the checks below with the output so far.
    while (!output.contains("[MainWindow] First paint") && program.waitForReadyRead(30000))
        output += program.readAll();
    program.terminate();
    program.waitForFinished(10000);
    // Collects what was written up to the exit, so the warning is counted over the whole run and a
    // second one during shutdown would be noticed.
    output += program.readAll();
    EXPECT_TRUE(output.contains("[MainWindow] First paint")) << output.constData();
    EXPECT_EQ(output.count("Sleep prevention unavailable"), 1) << output.constData();
}
