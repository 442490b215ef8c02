#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PipeWire daemon for one test: its own runtime folder, no D-Bus, no session manager.
// While it lives, PipeWire clients of this process connect to it.
class PipeWireDaemon {
public:
    // `extraConfig` is added to the daemon's configuration (objects it makes at start).
    explicit PipeWireDaemon(const QByteArray& extraConfig = {});
    ~PipeWireDaemon();

    // False when the daemon is not installed or did not come up.
    bool isRunning() const { return isRunning_; }
    QString runtimeDir() const { return dir_.path(); }
    // The environment for a PipeWire tool run against this daemon.
    QProcessEnvironment environment() const;

    // Runs a PipeWire tool (pw-link, pw-cli) against the daemon; its standard output.
    QString run(const QString& program, const QStringList& arguments) const;
    // The node names the daemon knows now.
    QStringList nodeNames() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    bool isRunning_ = false;
};
