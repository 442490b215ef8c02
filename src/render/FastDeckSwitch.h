#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

// The switch of decks that the fast path makes on an input thread when it starts a prerolled
// song: from `startTime` (on the playback clock) the deck fades in to full over `duration`
// seconds, every other deck fades out, the master is at full and the idle image is gone. The
// render threads draw it from their next refresh on, without waiting for the main thread; once
// the main thread's playback state shows the same switch, the surfaces' own descriptions take
// over again (settle()). Each lock is held only to copy or replace a record.
class FastDeckSwitch {
public:
    struct Switch {
        quint64 number = 0;
        int deck = 0;
        double startTime = 0;
        double duration = 0;
    };

    // Any thread.
    void fire(int deck, double startTime, double duration) {
        {
            std::lock_guard lock(mutex_);
            last_ = Switch{last_.number + 1, deck, startTime, duration};
        }
        std::lock_guard lock(wakesMutex_);
        for (const auto& [id, wake] : wakes_)
            wake();
    }

    // Any thread: `wake` is called on the firing thread after every switch fired from now on,
    // until it is removed (a resting surface starts its display link again). Returns its id.
    int addWake(std::function<void()> wake) const {
        std::lock_guard lock(wakesMutex_);
        wakes_.emplace(++lastWakeID_, std::move(wake));
        return lastWakeID_;
    }
    // Once this returns, the wake is never called again.
    void removeWake(int id) const {
        std::lock_guard lock(wakesMutex_);
        wakes_.erase(id);
    }
    // The last switch fired.
    Switch last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

    // Main thread: the playback state takes every switch fired so far into account (or gave
    // it up); the views take their decks from it again.
    void settle() {
        std::lock_guard lock(mutex_);
        settledNumber_ = last_.number;
    }
    quint64 settledNumber() const {
        std::lock_guard lock(mutex_);
        return settledNumber_;
    }

    // Render thread: the last switch, while a view whose decks were last handed over with
    // `viewSettledNumber` does not show it yet.
    std::optional<Switch> unsettled(quint64 viewSettledNumber) const {
        std::lock_guard lock(mutex_);
        if (last_.number == 0 || last_.number <= viewSettledNumber)
            return std::nullopt;
        return last_;
    }

private:
    mutable std::mutex mutex_;
    Switch last_;
    quint64 settledNumber_ = 0;
    // The surfaces that wait for a switch, held apart from the switch's own lock.
    mutable std::mutex wakesMutex_;
    mutable std::map<int, std::function<void()>> wakes_;
    mutable int lastWakeID_ = 0;
};
