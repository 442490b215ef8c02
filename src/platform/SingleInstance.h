#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Keeps the program to one process per user session. The first process listens on a local
// socket; a later launch finds it, asks it to show itself and exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);

    // A socket path private to the user: in $XDG_RUNTIME_DIR when set, else the temp folder.
    static QString defaultServerName();

    // True when another process runs and has been asked to show its main window.
    bool notifyRunningInstance();

    // Becomes the running instance (a stale socket of a crashed process is replaced).
    bool listen();

Q_SIGNALS:
    // Another launch asked this process to show itself.
    void activationRequested();

private:
    const QString serverName_;
    QLocalServer server_;
};
