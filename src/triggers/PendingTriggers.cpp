/*
 * Collects triggers and stops from the receiving thread and hands them over in batches, called
 * turns, on the thread of the turn receiver. Merging happens on the way in: add keeps at most one
 * waiting trigger per note and never two stops side by side, so the queue stays bounded by the
 * number of notes. Dropping happens on the way out, where takeTurn skips triggers that waited too
 * long. The mutex guards the queue and the flag for a requested turn, and is never held during a
 * delivery.
 */
#include "triggers/PendingTriggers.h"

#include "platform/EventLogSink.h"
#include "platform/HostClock.h"
#include "platform/Log.h"

#include <algorithm>

PendingTriggers::PendingTriggers(QString sourceName, Delivery deliver, EventLogSink& eventLog,
                                 const Clock& clock)
    : sourceName_(std::move(sourceName)), deliver_(std::move(deliver)), eventLog_(eventLog),
      clock_(clock) {}

void PendingTriggers::add(const Item& item) {
    bool asksForTurn = false;
    {
        std::lock_guard lock(mutex_);
        if (!item.isStop) {
            // The newer trigger replaces the waiting one and goes to the end, with its own
            // velocity and arrival time.
            removeWaitingTrigger(item.event.note);
            items_.push_back(item);
        } else if (items_.empty() || !items_.back().isStop) {
            items_.push_back(item);
        }
        // Only the first item after a turn has begun posts a call, so a flood leaves at most one
        // waiting in the event queue.
        asksForTurn = !isTurnAsked_;
        isTurnAsked_ = true;
    }
    if (asksForTurn)
        QMetaObject::invokeMethod(
            &turnReceiver_, [this] { takeTurn(); }, Qt::QueuedConnection);
}

// Under the lock.
void PendingTriggers::removeWaitingTrigger(int note) {
    const auto found = std::find_if(items_.begin(), items_.end(), [note](const Item& waiting) {
        return !waiting.isStop && waiting.event.note == note;
    });
    if (found == items_.end())
        return;
    // With stop, note 60, stop waiting, a new 60 removes the old one and then the second stop,
    // leaving stop, 60 once it is added.
    const auto next = items_.erase(found);
    // Two stops that the trigger kept apart are one stop now.
    if (next != items_.begin() && next != items_.end() && next->isStop && std::prev(next)->isStop)
        items_.erase(next);
}

void PendingTriggers::clear() {
    std::lock_guard lock(mutex_);
    // A turn already asked for still comes; it finds the queue empty and resets the flag. Items
    // that a running turn has taken are not affected.
    items_.clear();
}

std::size_t PendingTriggers::count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void PendingTriggers::takeTurn() {
    std::vector<Item> items;
    {
        std::lock_guard lock(mutex_);
        // Taking the items and resetting the flag under one lock means that an item added from
        // here on asks for a new turn and cannot be left behind.
        items.swap(items_);
        isTurnAsked_ = false;
    }
    // The latest trigger is played however late it is, so a slow main thread never silences a turn
    // altogether. Stops are not dropped either.
    const auto latestTrigger =
        std::find_if(items.rbegin(), items.rend(), [](const Item& item) { return !item.isStop; });
    const Item* const latest = latestTrigger == items.rend() ? nullptr : &*latestTrigger;
    int dropped = 0;
    for (const Item& item : items) {
        // Read again for each: the deliveries before it took their time.
        if (!item.isStop && &item != latest && clock_.now() - item.event.arrivalTime > deadline) {
            ++dropped;
            continue;
        }
        deliver_(item);
    }
    if (dropped > 0)
        noteDropped(dropped);
}

void PendingTriggers::noteDropped(int count) {
    const double now = clock_.now();
    const bool beginsBurst = !lastDropTime_ || now - *lastDropTime_ > quietAfterBurst;
    // Updated on every drop, also an unreported one, so a burst ends only after a pause longer
    // than quietAfterBurst and is reported once.
    lastDropTime_ = now;
    if (!beginsBurst)
        return;
    const QString line = QStringLiteral("%1 triggers are coming faster than they can be played: "
                                        "those that wait longer than %2 s are dropped")
                             .arg(sourceName_)
                             .arg(deadline);
    qCWarning(Log::network()).noquote()
        << QStringLiteral("[PendingTriggers] %1 (%2 in the first turn)").arg(line).arg(count);
    eventLog_.appendLog(QStringLiteral("ERROR: ") + line, true);
}
