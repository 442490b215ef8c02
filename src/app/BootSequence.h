#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Clock;

// Paces the boot splash of a main window: "Starting...", then "Initializing MIDI…" for 200 ms,
// then "Preparing UI…" for 200 ms, then whatever is left of 0.7 s since the start, then done.
// It does no work of its own (the managers are made and wired before it runs); it keeps the
// splash up long enough to be read. It runs once, however often run() is called.
class BootSequence : public QObject {
    Q_OBJECT

public:
    // Runs `then` after the given number of seconds; dropping it cancels the wait.
    using Wait = std::function<void(double seconds, std::function<void()> then)>;

    static constexpr double stepSeconds = 0.2;
    static constexpr double minimumSeconds = 0.7;

    // The text shown before run(): also what a main window shows while it starts.
    static QString firstMessage();

    explicit BootSequence(QObject* parent = nullptr);
    BootSequence(const Clock& clock, Wait wait, QObject* parent = nullptr);

    QString message() const { return message_; }
    bool isBooting() const { return isBooting_; }
    bool didRun() const { return didRun_; }

    void run();

Q_SIGNALS:
    void messageChanged(const QString& message);
    // The splash may go.
    void finished();

private:
    void setMessage(const QString& message);

    const Clock& clock_;
    Wait wait_;
    QString message_;
    bool isBooting_ = true;
    bool didRun_ = false;
    double start_ = 0;
};
