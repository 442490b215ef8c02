/*
 * Runs the program as a child process whose settings, data and output lie under one temporary
 * folder. The constructor prepares folders and environment, writeSettings() may then fill the
 * settings file, and start() launches the program. From then on output() reads the file that
 * receives both output channels, and waitForOutput() polls it.
 */
#include "ProgramProcess.h"

#include "platform/UserDefaults.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>

ProgramProcess::ProgramProcess() {
    QDir().mkpath(folder("config/Corvanel"));
    QDir().mkpath(folder("runtime"));
    // The XDG convention wants the runtime folder open to its owner alone, which is mode 0700.
    QFile::setPermissions(folder("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("com.corvanel.app.general.debug=true"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(folder("output.txt"));
}

ProgramProcess::~ProgramProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // The temporary folder is removed after this body, so the child must have ended by then.
    process_.waitForFinished();
}

void ProgramProcess::writeSettings(const std::function<void(UserDefaults&)>& prepare) {
    UserDefaults settings(folder("config/Corvanel/defaults.json"));
    prepare(settings);
}

bool ProgramProcess::start() {
    process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanel"));
    return process_.waitForStarted(10000);
}

QByteArray ProgramProcess::output() const {
    // Opened afresh at each call, so a poll sees what the child has written since the last one.
    QFile file(folder("output.txt"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool ProgramProcess::waitForOutput(const QByteArray& text, int limitMs) const {
    return waitUntil([&] { return output().contains(text); }, limitMs);
}

bool ProgramProcess::signalAndWaitForEnd(int number, int limitMs) {
    ::kill(pid_t(process_.processId()), number);
    if (process_.waitForFinished(limitMs))
        return true;
    process_.kill();
    process_.waitForFinished();
    return false;
}
