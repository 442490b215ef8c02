#include "platform/SingleInstance.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 1000;

// Whether the process at the other end of the connected socket runs as this process's user.
bool isPeerOwnUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// Why the folder may not hold the socket; empty when it is a folder of this user's that no one
// else may enter. The folder itself is checked, not what a link would lead to.
QString privacyProblem(const QString& folder) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users may enter it");
    return {};
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

QString SingleInstance::defaultSocketPath() {
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = runtimeDir.isEmpty()
                               ? QDir::tempPath() + QStringLiteral("/corvanel-%1").arg(::geteuid())
                               : runtimeDir + QStringLiteral("/corvanel");
    return folder + QStringLiteral("/instance.socket");
}

bool SingleInstance::hasPrivateFolder() const {
    const QString folder = QFileInfo(socketPath_).absolutePath();
    // Made private from the start; when it exists already, what it is decides.
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    const QString problem = privacyProblem(folder);
    if (problem.isEmpty())
        return true;
    qCWarning(Log::general).noquote()
        << QStringLiteral("The single-instance folder %1 is not used: %2.").arg(folder, problem);
    return false;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const bool isOwnUser = isPeerOwnUser(socket->socketDescriptor());
        socket->disconnectFromServer();
        if (isOwnUser)
            Q_EMIT activationRequested();
    }
}

bool SingleInstance::notifyRunningInstance() {
    if (!hasPrivateFolder())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    if (!isPeerOwnUser(socket.socketDescriptor())) {
        qCWarning(Log::general).noquote()
            << QStringLiteral("The socket %1 is held by another user's process: not trusted.")
                   .arg(socketPath_);
        return false;
    }
    // The connection itself is the request; wait until the other side has taken it.
    socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

bool SingleInstance::listen() {
    if (!hasPrivateFolder())
        return false;
    if (server_->listen(socketPath_))
        return true;
    // Nobody of ours answered on the socket (notifyRunningInstance came first): it is left over.
    QLocalServer::removeServer(socketPath_);
    if (server_->listen(socketPath_))
        return true;
    qCWarning(Log::general).noquote()
        << QStringLiteral("Could not listen on %1: %2").arg(socketPath_, server_->errorString());
    return false;
}
