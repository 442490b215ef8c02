#pragma once

#include "platform/HostClock.h"

// A clock that stands still until the test moves it.
class ManualClock final : public Clock {
public:
    double now() const override { return time; }

    double time = 1000.0;
};
