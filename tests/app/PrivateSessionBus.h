#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own (a dbus-daemon in a temporary folder), so that services
// registered by one test never meet another test running at the same time.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return !address_.isEmpty(); }
    // A new connection to the bus under the given name.
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};
