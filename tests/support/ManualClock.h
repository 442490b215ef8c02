#pragma once

#include "platform/HostClock.h"

#include <atomic>

// A clock that stands still until the test moves it; readable from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1000.0) : time(start) {}
    double now() const override { return time; }

    std::atomic<double> time;
};
