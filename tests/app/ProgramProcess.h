#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

class UserDefaults;

// The program as main() builds it, in a process of its own over settings, data, cache and runtime
// folders of its own (in a temporary folder), its output kept in a file there. Settings and files
// go into its folders before start().
class ProgramProcess {
public:
    ProgramProcess();
    ~ProgramProcess();

    // A path under the home: "config", "data/fonts", "output.txt".
    QString folder(const QString& name) const { return home_.filePath(name); }
    void writeSettings(const std::function<void(UserDefaults&)>& prepare);

    bool start();
    QByteArray output() const;
    // Waits until the output holds `text`; false after `limitMs`.
    bool waitForOutput(const QByteArray& text, int limitMs) const;
    // Sends the signal and waits up to `limitMs` for the process to end; a process still running
    // then is killed, and the answer is false.
    bool signalAndWaitForEnd(int number, int limitMs);
    QProcess& process() { return process_; }

private:
    QTemporaryDir home_;
    QProcess process_;
};
