#include "platform/DisplayLink.h"

#include "platform/HostClock.h"

#include <QThread>

#include <chrono>
#include <cmath>

namespace {

std::chrono::steady_clock::time_point hostTimePoint(double seconds) {
    using namespace std::chrono;
    return steady_clock::time_point(
        duration_cast<steady_clock::duration>(duration<double>(seconds)));
}

} // namespace

DisplayLink::DisplayLink(Callback callback) : callback_(std::move(callback)) {
    thread_ = QThread::create([this] { run(); });
    thread_->setObjectName(QStringLiteral("DisplayLink"));
    thread_->start();
}

DisplayLink::~DisplayLink() {
    {
        std::lock_guard lock(mutex_);
        isRunning_ = false;
        isQuitting_ = true;
    }
    wake_.notify_all();
    thread_->wait();
    // The thread's last step released the lock; taking it once more orders everything the thread
    // did before the members go, in a way the thread sanitizer sees (QThread's wait is invisible
    // to it).
    std::lock_guard lock(mutex_);
    delete thread_;
}

void DisplayLink::setRefreshRate(double hertz) {
    std::lock_guard lock(mutex_);
    refreshRate_ = hertz >= 1 ? hertz : 60;
}

double DisplayLink::refreshRate() const {
    std::lock_guard lock(mutex_);
    return refreshRate_;
}

void DisplayLink::setPacedBySwap(bool isPacedBySwap) {
    std::lock_guard lock(mutex_);
    isPacedBySwap_ = isPacedBySwap;
}

bool DisplayLink::isPacedBySwap() const {
    std::lock_guard lock(mutex_);
    return isPacedBySwap_;
}

void DisplayLink::start() {
    {
        std::lock_guard lock(mutex_);
        isRunning_ = true;
    }
    wake_.notify_all();
}

void DisplayLink::stop() {
    std::unique_lock lock(mutex_);
    isRunning_ = false;
    wake_.notify_all();
    if (!isLinkThread())
        idle_.wait(lock, [this] { return !isInCallback_; });
}

void DisplayLink::stopIf(const std::function<bool()>& isIdle) {
    {
        std::lock_guard lock(mutex_);
        if (!isIdle())
            return;
        isRunning_ = false;
    }
    wake_.notify_all();
}

bool DisplayLink::isRunning() const {
    std::lock_guard lock(mutex_);
    return isRunning_;
}

void DisplayLink::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void DisplayLink::runAndWait(const std::function<void()>& task) {
    if (isLinkThread()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool isDone = false;
    post([&] {
        task();
        std::lock_guard lock(doneMutex);
        isDone = true;
        doneSignal.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return isDone; });
}

bool DisplayLink::isLinkThread() const {
    return QThread::currentThread() == thread_;
}

void DisplayLink::run() {
    std::unique_lock lock(mutex_);
    double deadline = 0; // the next refresh to call back for; 0 while none is planned
    while (!isQuitting_ || !tasks_.empty()) {
        if (!tasks_.empty()) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        if (!isRunning_) {
            deadline = 0;
            wake_.wait(lock);
            continue;
        }
        const double period = 1.0 / refreshRate_;
        const double now = HostClock::seconds();
        double outputTime = now + period;
        if (!isPacedBySwap_) {
            if (deadline == 0)
                deadline = now + period;
            if (now < deadline) {
                // Woken early by a task or a stop: look again.
                wake_.wait_until(lock, hostTimePoint(deadline));
                continue;
            }
            // After a late wake-up the missed refreshes are skipped, keeping the phase.
            deadline += std::floor((now - deadline) / period) * period;
            outputTime = deadline + period;
            deadline += period;
        }
        isInCallback_ = true;
        lock.unlock();
        const bool didSwap = callback_(outputTime);
        lock.lock();
        isInCallback_ = false;
        idle_.notify_all();
        // No swap waited for the screen: the refresh passes on the link's own clock.
        if (isPacedBySwap_ && !didSwap)
            wake_.wait_until(lock, hostTimePoint(outputTime),
                             [this] { return !isRunning_ || isQuitting_ || !tasks_.empty(); });
    }
}
