/*
 * Starts a dbus-daemon on a socket in the object's own temporary folder, and takes from its first
 * output line the address that connect() uses.
 */
#include "PrivateSessionBus.h"

PrivateSessionBus::PrivateSessionBus() {
    // --nofork keeps the daemon as this QProcess's own child, so that the destructor's kill()
    // reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:path=%1").arg(dir_.filePath("bus"))});
    if (!daemon_.waitForStarted(10000))
        return;
    // The daemon prints its address once it accepts connections.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(address_, name);
}
