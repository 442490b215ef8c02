/*
 * Turns steady-clock time into seconds; differences between readings count, not the value itself.
 */
#include "platform/HostClock.h"

#include <chrono>

double HostClock::seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const HostClock& HostClock::shared() {
    static const HostClock clock;
    return clock;
}
