/*
 * A direct connection runs the slot inside the object's destructor, on the thread that destroys
 * it; the stored thread doubles as the destroyed flag.
 */
#pragma once

#include <QObject>
#include <QThread>

#include <atomic>

// Records the thread on which an object is destroyed, whichever thread that is.
class DestructionWatch {
public:
    explicit DestructionWatch(QObject* object)
        : connection_(QObject::connect(
              object, &QObject::destroyed, object, [this] { thread_ = QThread::currentThread(); },
              Qt::DirectConnection)) {}
    // The slot uses this watch, so it must not outlive it.
    ~DestructionWatch() { QObject::disconnect(connection_); }
    DestructionWatch(const DestructionWatch&) = delete;
    DestructionWatch& operator=(const DestructionWatch&) = delete;

    bool isDestroyed() const { return thread_.load() != nullptr; }
    QThread* thread() const { return thread_.load(); }

private:
    std::atomic<QThread*> thread_ = nullptr;
    QMetaObject::Connection connection_;
};
