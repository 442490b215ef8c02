#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {

// Qt's event queue passes an event from the posting thread to the main thread under its own
// futex-based lock, which the thread sanitizer cannot see: the work and the event that carries
// it would look as if two threads touched them unordered. The hand-over is declared to the
// sanitizer explicitly: everything written before the post happens before the work runs and the
// event is deleted. Without the sanitizer both do nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
int handOverToken;
void handOver() {
    __tsan_release(&handOverToken);
}
void takeOver() {
    __tsan_acquire(&handOverToken);
}
#else
void handOver() {}
void takeOver() {}
#endif

// One piece of work on its way to the main thread.
class WorkEvent final : public QEvent {
public:
    explicit WorkEvent(std::function<void()> work) : QEvent(type()), work_(std::move(work)) {}

    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    void run() { work_(); }

private:
    std::function<void()> work_;
};

// Lives on the main thread and runs the work its events carry.
class WorkReceiver final : public QObject {
public:
    bool event(QEvent* event) override {
        takeOver();
        if (event->type() != WorkEvent::type())
            return QObject::event(event);
        static_cast<WorkEvent*>(event)->run();
        return true;
    }
};

WorkReceiver& receiverOnMainThread() {
    static WorkReceiver* receiver = [] {
        auto* created = new WorkReceiver;
        created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *receiver;
}

} // namespace

bool isMainThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void runOnMainThread(std::function<void()> work) {
    if (!QCoreApplication::instance())
        return;
    auto* event = new WorkEvent(std::move(work));
    auto& receiver = receiverOnMainThread();
    handOver();
    QCoreApplication::postEvent(&receiver, event);
}
