/*
 * Four kinds of process work together here: the daemon, which creates the device from its
 * configuration, the session manager, the PulseAudio server and a player for each file. They start
 * in that order, and the first step that fails puts its reason in whyNot_ and ends the setup. Only
 * a complete setup redirects this process's sound clients to the private server. All tools reach
 * the daemon through the environment it supplies.
 */
#include "support/PipeWireSoundServer.h"

#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Both devices come from the same null sink factory; media.class decides whether clients see an
// output or an input. The two positions, FL and FR, give it the two channels that play() later
// links.
QByteArray deviceConfig(PipeWireSoundServer::Device device) {
    const bool isOutput = device == PipeWireSoundServer::Device::output;
    return QByteArrayLiteral("context.objects = [ { factory = adapter args = {"
                             " factory.name = support.null-audio-sink node.name = \"") +
           (isOutput ? PipeWireSoundServer::outputName : PipeWireSoundServer::sourceName) +
           QByteArrayLiteral("\" media.class = ") +
           (isOutput ? QByteArrayLiteral("Audio/Sink")
                     : QByteArrayLiteral("Audio/Source/Virtual")) +
           QByteArrayLiteral(" audio.position = [ FL FR ] } } ]\n");
}

void endProcess(QProcess& process) {
    // A process that was never started, or has already ended, needs nothing, so this may be called
    // at any time.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

} // namespace

// The daemon starts in the initializer list, before the programs are checked; the check comes
// first in the body so that a missing program is named rather than reported as a daemon failure.
PipeWireSoundServer::PipeWireSoundServer(Device device)
    : device_(device), daemon_(deviceConfig(device)) {
    for (const char* program : {"pipewire", "wireplumber", "pw-play"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            whyNot_ = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return;
        }
    }
    if (!daemon_.isRunning()) {
        whyNot_ = QStringLiteral("the PipeWire daemon did not start");
        return;
    }
    // The PulseAudio server is the pipewire program run with another configuration. It is not
    // started when the session manager fails.
    if (!startServer(sessionManager_, QStringLiteral("wireplumber"), {}) ||
        !startServer(pulseServer_, QStringLiteral("pipewire"),
                     {QStringLiteral("-c"), QStringLiteral("pipewire-pulse.conf")})) {
        whyNot_ = QStringLiteral("the session manager or the PulseAudio server did not start");
        return;
    }
    const QString socket = QDir(daemon_.runtimeDir()).filePath(QStringLiteral("pulse/native"));
    // The server makes its socket some time after its process starts, and clients could not
    // connect before that.
    if (!waitUntil([&] { return QFile::exists(socket); }, 20000)) {
        whyNot_ = QStringLiteral("the PulseAudio server did not come up");
        return;
    }
    // This process's sound clients find the server here.
    qputenv("XDG_RUNTIME_DIR", daemon_.runtimeDir().toUtf8());
    // Gives, for example, unix:/tmp/x/pulse/native for the runtime folder /tmp/x.
    qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
}

bool PipeWireSoundServer::startServer(QProcess& process, const QString& program,
                                      const QStringList& arguments) {
    // The session manager needs the session bus, which the daemon does without.
    QProcessEnvironment environment = daemon_.environment();
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus in the test's own environment the variable stays unset, as the daemon's
    // environment leaves it.
    if (!bus.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForStarted(10000);
}

// Clients end before what they connect to; the daemon ends last, when its member is destroyed
// after this body.
PipeWireSoundServer::~PipeWireSoundServer() {
    endProcess(player_);
    endProcess(pulseServer_);
    endProcess(sessionManager_);
}

void PipeWireSoundServer::play(const QString& path) {
    endProcess(player_);
    player_.setProcessEnvironment(daemon_.environment());
    player_.setProcessChannelMode(QProcess::ForwardedChannels);
    player_.start(QStringLiteral("pw-play"), {path});
    player_.waitForStarted(10000);
    // The session manager sends a player to the default output by itself.
    if (device_ == Device::output)
        return;
    // Its outputs are linked to the virtual source here.
    const QString source = QString::fromLatin1(sourceName) + u':';
    QStringList outputs;
    QStringList inputs;
    // The player's ports appear only once it has connected, so both lists are read again until
    // each has two. On a timeout they keep the last reading.
    waitUntil(
        [&] {
            outputs = ports(QStringLiteral("--output"), QStringLiteral("pw-play:"));
            inputs = ports(QStringLiteral("--input"), source);
            return outputs.size() >= 2 && inputs.size() >= 2;
        },
        10000);
    // The shorter list sets the limit: two outputs and one input make one link.
    for (qsizetype channel = 0; channel < std::min(outputs.size(), inputs.size()); ++channel)
        daemon_.run(QStringLiteral("pw-link"), {outputs[channel], inputs[channel]});
}

QStringList PipeWireSoundServer::ports(const QString& direction, const QString& prefix) const {
    // The prefix is escaped and anchored, so it matches as plain text at the start of a line only.
    QStringList found = daemon_.run(QStringLiteral("pw-link"), {direction})
                            .split(u'\n', Qt::SkipEmptyParts)
                            .filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
    // Sorting puts the channels of both directions in the same order, so equal indexes pair left
    // with left and right with right.
    found.sort();
    return found;
}

QString PipeWireSoundServer::links() const {
    return daemon_.run(QStringLiteral("pw-link"), {QStringLiteral("--links")});
}
