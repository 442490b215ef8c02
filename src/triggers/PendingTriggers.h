#pragma once

#include "triggers/TriggerEvent.h"

#include <QObject>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class Clock;
class EventLogSink;

// The triggers an input thread has read and the main thread has not yet taken, bounded and
// merged so that a flood of them cannot hold the main thread (a song switch costs it tens of
// milliseconds, so 100,000 triggers queued one by one would take an hour, and everything else
// the main thread does, the quit signal included, would wait behind them):
//  - A trigger replaces a waiting one of the same note: the latest wins. A stop is kept, one for
//    a row of stops. So at most one trigger per note waits, and a stop between two of them.
//  - The main thread is asked once for all that wait, not once for each: whatever else it has
//    to do comes in between two turns.
//  - In its turn, a trigger that waited longer than `deadline` is dropped, unless it is the
//    latest of the turn, which is always played: a turn takes the main thread about the
//    deadline at most. The first drop of a burst is told in the event log, once; a burst ends
//    when `quietAfterBurst` passes without a drop.
// Adding is for any thread; everything else, and the delivery, is the main thread's.
class PendingTriggers {
public:
    // A trigger, or a stop (whose event carries only its arrival time).
    struct Item {
        bool isStop = false;
        TriggerEvent event;

        static Item trigger(const TriggerEvent& event) { return {false, event}; }
        static Item stop(double arrivalTime) {
            return {true, TriggerEvent{.arrivalTime = arrivalTime}};
        }
    };
    using Delivery = std::function<void(const Item& item)>;

    static constexpr double deadline = 0.25;       // seconds
    static constexpr double quietAfterBurst = 5.0; // seconds

    // `sourceName` names the input in the event log ("OSC"), where the first drop of a burst is
    // told; arrival times are read on `clock`.
    PendingTriggers(QString sourceName, Delivery deliver, EventLogSink& eventLog,
                    const Clock& clock);

    // Any thread.
    void add(const Item& item);
    // Forgets what waits: the input stopped.
    void clear();
    // How many items wait.
    std::size_t count() const;

private:
    void removeWaitingTrigger(int note);
    void takeTurn();
    void noteDropped(int count);

    const QString sourceName_;
    const Delivery deliver_;
    EventLogSink& eventLog_;
    const Clock& clock_;
    std::optional<double> lastDropTime_;
    // Lives on the main thread: the turns are queued to it, and go with it.
    QObject turnReceiver_;

    mutable std::mutex mutex_;
    std::vector<Item> items_;  // under mutex_, oldest first
    bool isTurnAsked_ = false; // under mutex_
};
