/*
 * Keeps a list of named handlers and calls those whose name matches a posted notification. The
 * list and the Observer handed to the subscriber share each entry, and releasing the Observer
 * takes the entry out again. A mutex guards the list, while the removal flag relies on deliveries
 * and removals both happening on the main thread.
 */
#include "platform/NotificationCenter.h"

#include "platform/MainThread.h"

#include <algorithm>

struct NotificationCenter::Observer::Entry {
    QString name;
    Handler handler;
    bool isRemoved = false; // touched on the main thread only
};

NotificationCenter::Observer::Observer(NotificationCenter* center, std::shared_ptr<Entry> entry)
    : center_(center), entry_(std::move(entry)) {}

NotificationCenter::Observer& NotificationCenter::Observer::operator=(Observer&& other) noexcept {
    if (this != &other) {
        release();
        center_ = std::exchange(other.center_, nullptr);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

NotificationCenter::Observer::~Observer() {
    release();
}

void NotificationCenter::Observer::release() {
    // The defaulted move constructor copies center_ but empties entry_, so a moved-from observer
    // is recognised by its missing entry.
    if (center_ && entry_)
        center_->removeEntry(entry_);
    center_ = nullptr;
    entry_.reset();
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Observer NotificationCenter::addObserver(const QString& name, Handler handler) {
    auto entry = std::make_shared<Observer::Entry>(Observer::Entry{name, std::move(handler)});
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
    return Observer(this, std::move(entry));
}

void NotificationCenter::removeEntry(const std::shared_ptr<Observer::Entry>& entry) {
    // Erasing alone would not stop a delivery in progress, which holds its own copy of the list;
    // the flag does.
    entry->isRemoved = true;
    std::lock_guard lock(mutex_);
    std::erase(entries_, entry);
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    Notification notification{name, userInfo};
    if (isMainThread())
        deliver(notification);
    else
        runOnMainThread([this, notification] { deliver(notification); });
}

void NotificationCenter::deliver(const Notification& notification) {
    // Observers may add or remove observations while being called: work on a copy, and skip an
    // entry that was removed since the copy was taken.
    std::vector<std::shared_ptr<Observer::Entry>> matching;
    {
        // The lock ends with this block, before handlers run: one that adds or removes an
        // observation takes the same non-recursive mutex and would deadlock.
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_)
            if (entry->name == notification.name)
                matching.push_back(entry);
    }
    for (const auto& entry : matching)
        if (!entry->isRemoved)
            entry->handler(notification);
}
