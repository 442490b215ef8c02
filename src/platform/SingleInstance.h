#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one process per user session. The first process listens on a local
// socket; a later launch finds it, asks it to show itself and exits.
//
// Only the user's own process is trusted: the socket lives in a folder that only the user may
// enter (a folder someone else made, or that others may enter, is refused), and the process on
// the other end of a connection must run as the same user. A socket that fails either test is
// treated as no running instance, so a launch is never turned away by someone else's socket.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);

    // "corvanel/instance.socket" in $XDG_RUNTIME_DIR when set, else
    // "corvanel-<uid>/instance.socket" in the temp folder.
    static QString defaultSocketPath();

    // True when another process of this user runs and has been asked to show its main window.
    bool notifyRunningInstance();

    // Becomes the running instance (a stale socket of a crashed process is replaced).
    bool listen();

Q_SIGNALS:
    // Another launch of this user asked this process to show itself.
    void activationRequested();

private:
    void acceptConnections();
    // Makes the socket's folder when missing; false (with a warning) when it is not private.
    bool hasPrivateFolder() const;

    const QString socketPath_;
    QLocalServer* const server_; // a child
};
