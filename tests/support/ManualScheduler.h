#pragma once

#include <functional>
#include <vector>

// Keeps the work a class schedules, with its delay, until the test runs it.
struct ManualScheduler {
    struct Entry {
        int milliseconds;
        std::function<void()> work;
    };
    std::vector<Entry> entries;

    auto scheduler() {
        return [this](int milliseconds, std::function<void()> work) {
            entries.push_back({milliseconds, std::move(work)});
        };
    }
    // The delays asked for so far.
    std::vector<int> delays() const {
        std::vector<int> result;
        for (const Entry& entry : entries)
            result.push_back(entry.milliseconds);
        return result;
    }
    // Runs, and forgets, everything scheduled so far.
    void runAll() {
        for (Entry& entry : std::exchange(entries, {}))
            entry.work();
    }
};
