/*
 * The constructor writes a configuration into a temporary folder, starts the daemon there and
 * waits for its socket, then points this process's PipeWire clients at the folder. The same
 * environment serves the daemon and the tools that run() starts, so they meet at one socket. Each
 * early return leaves isRunning() false.
 */
#include "support/PipeWireDaemon.h"

#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

PipeWireDaemon::PipeWireDaemon(const QByteArray& extraConfig) {
    if (QStandardPaths::findExecutable(QStringLiteral("pipewire")).isEmpty())
        return;
    QDir(dir_.path()).mkpath(QStringLiteral("config/pipewire/pipewire.conf.d"));
    // A conf.d file adds to the daemon's standard configuration instead of replacing it;
    // environment() makes the daemon look for it here.
    QFile noBus(dir_.filePath(QStringLiteral("config/pipewire/pipewire.conf.d/10-no-dbus.conf")));
    if (!noBus.open(QIODevice::WriteOnly))
        return;
    noBus.write("context.properties = { support.dbus = false }\n" + extraConfig);
    // Closing writes the buffered text out before the daemon reads it.
    noBus.close();
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    process_.setProcessEnvironment(environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral("pipewire"), {});
    if (!process_.waitForStarted(10000))
        return;
    const QString socket = dir_.filePath(QStringLiteral("pipewire-0"));
    // A started process may not listen yet; the socket file shows that it has got that far.
    isRunning_ = waitUntil([&] { return QFile::exists(socket); }, 20000);
    // Clients of this process (the frame share, the test's consumer) find it here.
    qputenv("PIPEWIRE_RUNTIME_DIR", dir_.path().toUtf8());
}

PipeWireDaemon::~PipeWireDaemon() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // A daemon that ignores the polite request for 5 seconds is killed, then waited for so
        // that QProcess is not destroyed while it runs.
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
}

QProcessEnvironment PipeWireDaemon::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

QString PipeWireDaemon::run(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    // A tool that hangs is killed after 20 seconds, and what it had printed by then is still
    // returned.
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished();
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList PipeWireDaemon::nodeNames() const {
    const QString listing =
        run(QStringLiteral("pw-cli"), {QStringLiteral("ls"), QStringLiteral("Node")});
    QStringList names;
    // A line holding node.name = "abc" yields abc.
    static const QRegularExpression name(QStringLiteral("node\\.name = \"([^\"]*)\""));
    for (auto match = name.globalMatch(listing); match.hasNext();)
        names << match.next().captured(1);
    return names;
}
