#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    QVariantMap userInfo;
};

// Named notifications between components. A notification may be posted from any thread; its
// observers always run on the main thread: at once when posted there, otherwise queued to it in
// the order of posting.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // Keeps an observation alive; destroying it (on the main thread) stops the deliveries.
    class Observer {
    public:
        Observer() = default;
        Observer(Observer&&) noexcept = default;
        Observer& operator=(Observer&&) noexcept;
        ~Observer();
        Observer(const Observer&) = delete;
        Observer& operator=(const Observer&) = delete;

    private:
        friend class NotificationCenter;
        struct Entry;
        Observer(NotificationCenter* center, std::shared_ptr<Entry> entry);
        void release();
        NotificationCenter* center_ = nullptr;
        std::shared_ptr<Entry> entry_;
    };

    static NotificationCenter& defaultCenter();

    [[nodiscard]] Observer addObserver(const QString& name, Handler handler);
    void post(const QString& name, const QVariantMap& userInfo = {});

private:
    void deliver(const Notification& notification);
    void removeEntry(const std::shared_ptr<Observer::Entry>& entry);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Observer::Entry>> entries_;
};
