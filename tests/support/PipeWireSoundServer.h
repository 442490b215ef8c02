#pragma once

#include "support/PipeWireDaemon.h"

#include <QProcess>
#include <QString>

// A private sound server for one test: a PipeWire daemon with its session manager and its
// PulseAudio server, and one virtual source: a sound input that plays what is played into it.
// Made before the process's first use of its sound devices, it is the server they talk to.
class PipeWireSoundServer {
public:
    static constexpr const char* sourceName = "corvanel-test-source";

    PipeWireSoundServer();
    ~PipeWireSoundServer();

    // Empty when the server runs; else why not.
    QString whyNot() const { return whyNot_; }
    // Plays a sound file into the source, in the background.
    void play(const QString& path);
    // The links between the server's ports, as pw-link lists them (to tell what went wrong).
    QString links() const;

private:
    // The ports of one direction ("--input" or "--output") whose names start with the prefix.
    QStringList ports(const QString& direction, const QString& prefix) const;
    bool startServer(QProcess& process, const QString& program, const QStringList& arguments);

    PipeWireDaemon daemon_;
    QProcess sessionManager_;
    QProcess pulseServer_;
    QProcess player_;
    QString whyNot_;
};
