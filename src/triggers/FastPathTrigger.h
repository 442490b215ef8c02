#pragma once

#include <functional>
#include <memory>
#include <mutex>

// The fast-path trigger an input thread calls for each note before the note goes on to the main
// thread: it starts a song that is already prerolled at once. Installed (or removed) on the main
// thread while the input thread may be calling it; the lock is held only to copy or replace the
// pointer, never while the trigger runs.
class FastPathTrigger {
public:
    // Called with the note number; true when it started a song.
    using Function = std::function<bool(int note)>;

    void install(Function trigger) {
        auto installed = trigger ? std::make_shared<const Function>(std::move(trigger)) : nullptr;
        std::lock_guard lock(mutex_);
        trigger_.swap(installed);
    }

    // Any thread: false when none is installed or it started nothing.
    bool fire(int note) const {
        std::shared_ptr<const Function> trigger;
        {
            std::lock_guard lock(mutex_);
            trigger = trigger_;
        }
        return trigger && (*trigger)(note);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Function> trigger_;
};
