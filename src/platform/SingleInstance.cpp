#include "platform/SingleInstance.h"

#include "platform/Log.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr int connectTimeoutMs = 1000;
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            Q_EMIT activationRequested();
        }
    });
}

QString SingleInstance::defaultServerName() {
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return runtimeDir + QStringLiteral("/corvanel.socket");
    return QDir::tempPath() + QStringLiteral("/corvanel-%1.socket").arg(getuid());
}

bool SingleInstance::notifyRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    // The connection itself is the request; wait until the other side has taken it.
    socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

bool SingleInstance::listen() {
    if (server_.listen(serverName_))
        return true;
    // Nobody answered on the socket (notifyRunningInstance came first): it is left over.
    QLocalServer::removeServer(serverName_);
    if (server_.listen(serverName_))
        return true;
    qCWarning(Log::general).noquote()
        << QStringLiteral("Could not listen on %1: %2").arg(serverName_, server_.errorString());
    return false;
}
