/*
 * Runs the splash's timing as a chain of waits, each started by the end of the one before. The
 * clock and the wait function are passed in, so the same chain can run on real timers or on
 * substitutes.
 */
#include "app/BootSequence.h"

#include "platform/HostClock.h"

#include <QTimer>

#include <cmath>

BootSequence::BootSequence(QObject* parent)
    : BootSequence(
          HostClock::shared(),
          [this](double seconds, std::function<void()> then) {
              // Rounded up to whole milliseconds, so that a wait is never shorter than asked.
              const auto ms = std::chrono::milliseconds(std::llround(std::ceil(seconds * 1000)));
              // With this object as the timer's context, a wait still pending when it is destroyed
              // never calls back.
              QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(then));
          },
          parent) {}

BootSequence::BootSequence(const Clock& clock, Wait wait, QObject* parent)
    : QObject(parent), clock_(clock), wait_(std::move(wait)), message_(firstMessage()) {}

QString BootSequence::firstMessage() {
    return QStringLiteral("Starting...");
}

void BootSequence::run() {
    if (didRun_)
        return;
    // Set before the first signal, so a listener that calls run() again returns at once.
    didRun_ = true;
    start_ = clock_.now();
    setMessage(tr("Initializing MIDI…"));
    wait_(stepSeconds, [this] {
        setMessage(tr("Preparing UI…"));
        wait_(stepSeconds, [this] {
            auto finish = [this] {
                isBooting_ = false;
                Q_EMIT finished();
            };
            // On time, 0.4 s have passed here and 0.3 s are left; if a busy main loop let 0.8 s
            // pass, it finishes at once.
            const double remaining = minimumSeconds - (clock_.now() - start_);
            if (remaining > 0)
                wait_(remaining, finish);
            else
                finish();
        });
    });
}

void BootSequence::setMessage(const QString& message) {
    message_ = message;
    Q_EMIT messageChanged(message_);
}
