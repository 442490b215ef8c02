// The system monitor: one sampling pass over this machine's /proc and /sys, as the view's
// one-second timer runs it on the main thread.
#include "monitor/SystemMonitor.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SystemMonitorPass(benchmark::State& state) {
    SystemMonitor monitor;
    for (auto _ : state) {
        monitor.sampleAll();
        benchmark::DoNotOptimize(monitor.cpuUsage());
    }
}
BENCHMARK(BM_SystemMonitorPass)->Unit(benchmark::kMicrosecond);

} // namespace
