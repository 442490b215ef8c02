/*
 * Hands the text over through a UTF-16 buffer under the mutex, with a version number that lets
 * read() skip the lock.
 */
#include "triggers/PublishedText.h"

void PublishedText::publish(const QString& text) {
    std::u16string copy = text.toStdU16String();
    std::lock_guard lock(mutex_);
    published_.swap(copy);
    // Counted up under the lock, so the version read() notes belongs to the text it copied.
    version_.fetch_add(1, std::memory_order_release);
}

const QString& PublishedText::read() {
    if (version_.load(std::memory_order_acquire) == readVersion_)
        return read_;
    std::lock_guard lock(mutex_);
    read_ = QString::fromStdU16String(published_);
    readVersion_ = version_.load(std::memory_order_relaxed);
    return read_;
}
