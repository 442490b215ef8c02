#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// One processor's tick counters since boot, split into time at work and time idle.
struct CpuTicks {
    uint64_t busy = 0;
    uint64_t idle = 0;
};

// The mean processor load between two samples of tick counters. The first sample only records a
// baseline; each later one gives the load since the one before.
class CpuLoad {
public:
    // The mean load (0…1) over the processors of `sample` since the previous sample, or nothing
    // when there was none. Counters are subtracted modulo 2^64, so a counter that wrapped still
    // gives its true small difference; a processor whose counters did not move adds 0 to the sum
    // but still counts.
    std::optional<double> update(std::vector<CpuTicks> sample);

private:
    std::optional<std::vector<CpuTicks>> previous_;
};
