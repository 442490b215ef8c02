#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP (a desktop session ending, systemctl, kill, Ctrl+C in a
// terminal) into the application's normal quit, the one of the Quit command: the event loop
// ends, QCoreApplication::aboutToQuit is emitted (pending settings are written) and main()
// returns, which takes everything down in order. A second signal while that runs ends the process
// at once, as if this object did not exist.
//
// The signal handler only writes the signal's number into a pipe; the main thread reads it from
// the event loop. One per process, made on the main thread after the application object.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    // A quit signal arrived and the application was asked to quit.
    void received(int signalNumber);

private:
    void quitOnSignal();

    std::unique_ptr<QSocketNotifier> notifier_;
};
