#include "platform/QuitSignals.h"

#include "platform/Log.h"
#include "platform/QuitDeadline.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array quitSignalNumbers{SIGTERM, SIGINT, SIGHUP};

// The pipe from the signal handler to the main thread: read end, write end.
std::array<int, 2> signalPipe{-1, -1};

// Runs on whichever thread the signal interrupted: only async-signal-safe calls here.
void forwardSignal(int number) {
    const int savedErrno = errno;
    // The process ends within the deadline even if the main thread never reads the pipe.
    QuitDeadline::begin();
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal to act on; nothing is lost by dropping this one.
    if (::write(signalPipe[1], &byte, 1) < 0) {
    }
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls in progress on other threads carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : quitSignalNumbers)
        ::sigaction(number, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(Log::general).noquote()
            << QStringLiteral("Quit signals end the process at once: no pipe (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::quitOnSignal);
    setHandler(forwardSignal);
}

QuitSignals::~QuitSignals() {
    if (!notifier_)
        return;
    setHandler(SIG_DFL);
    notifier_.reset();
    for (int& end : signalPipe)
        ::close(std::exchange(end, -1));
}

void QuitSignals::quitOnSignal() {
    unsigned char byte = 0;
    if (::read(signalPipe[0], &byte, 1) != 1)
        return;
    // From now on a signal does what it does by default: a quit that hangs can still be ended.
    setHandler(SIG_DFL);
    notifier_->setEnabled(false);
    qCInfo(Log::general).noquote()
        << QStringLiteral("Received SIG%1: quitting").arg(QString::fromLatin1(sigabbrev_np(byte)));
    Q_EMIT received(byte);
    QCoreApplication::quit();
}
