#pragma once

#include "support/PipeWireDaemon.h"

#include <QProcess>
#include <QString>

// A private sound server for one test: a PipeWire daemon with its session manager and its
// PulseAudio server, and one device: either a virtual source (a sound input that plays what is
// played into it) or an output, the server's default, whose monitor is then its default input.
// Its sound clients find it from the moment it is made.
class PipeWireSoundServer {
public:
    enum class Device { virtualSource, output };
    static constexpr const char* sourceName = "corvanel-test-source";
    static constexpr const char* outputName = "corvanel-test-output";

    explicit PipeWireSoundServer(Device device = Device::virtualSource);
    ~PipeWireSoundServer();

    // Empty when the server runs; else why not.
    QString whyNot() const { return whyNot_; }
    // Plays a sound file, in the background: into the virtual source, or to the default output.
    // A file still playing stops first.
    void play(const QString& path);
    // The links between the server's ports, as pw-link lists them (to tell what went wrong).
    QString links() const;

private:
    // The ports of one direction ("--input" or "--output") whose names start with the prefix.
    QStringList ports(const QString& direction, const QString& prefix) const;
    bool startServer(QProcess& process, const QString& program, const QStringList& arguments);

    Device device_;
    PipeWireDaemon daemon_;
    QProcess sessionManager_;
    QProcess pulseServer_;
    QProcess player_;
    QString whyNot_;
};
