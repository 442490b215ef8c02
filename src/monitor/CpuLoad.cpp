/*
 * Averages the busy share of the ticks counted between two successive samples; the first call, or
 * an empty sample, yields no value.
 */
#include "monitor/CpuLoad.h"

std::optional<double> CpuLoad::update(std::vector<CpuTicks> sample) {
    std::optional<double> load;
    if (previous_ && !sample.empty()) {
        double sum = 0;
        const size_t common = std::min(previous_->size(), sample.size());
        for (size_t i = 0; i < common; ++i) {
            const uint64_t busy = sample[i].busy - (*previous_)[i].busy;
            const uint64_t total = busy + (sample[i].idle - (*previous_)[i].idle);
            if (total >= 1)
                sum += double(busy) / double(total);
        }
        // Entries without a predecessor or new ticks count as 0; shares of 0.3 and 0.5 give 0.4.
        load = sum / double(sample.size());
    }
    previous_ = std::move(sample);
    return load;
}
