// Scanning the ISF library: a folder of generated shaders (GeneratedISFLibrary: 200 of five kinds
// unless CORVANEL_BENCH_ISF_COUNT says otherwise) is listed with its metadata, compiled and given
// its trial frames, from initialize() until the list is published.
//
// "cold": every run gets shaders no cache has seen (a text of their own), in an empty library
// cache, and the driver's own shader cache (MESA_SHADER_CACHE_DIR, private to this process) has
// never seen them either: the first start, or the start after a driver update.
// "warm": the same shaders again, with both caches as the cold scan before left them: every
// later start.
//
// peakRssMB is the process's peak resident memory so far: run the cold case alone (with
// --benchmark_filter=Cold) to read the cold scan's own peak. rssAfterMB is what the process holds
// once the list is published, the library's programs included.
// Run under an X server for OpenGL.
#include "sources/ISFShaderManager.h"
#include "support/BenchGpu.h"
#include "support/GeneratedISFLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// What the process holds now, from /proc/self/statm (pages).
double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0
                             : 0.0;
}

// Seconds from initialize() until the scan has published, and the memory the process holds then
// (with the library's programs); false when it failed to publish.
bool scan(double* seconds, qsizetype* failed, double* residentMB) {
    ISFShaderManager manager;
    QElapsedTimer timer;
    timer.start();
    manager.initialize();
    while (manager.isScanning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (timer.elapsed() > 3'600'000)
            return false;
    }
    *seconds = double(timer.nsecsElapsed()) / 1e9;
    *residentMB = residentMegabytes();
    *failed = std::count_if(manager.shaders().begin(), manager.shaders().end(),
                            [](const ISFShaderInfo& info) { return info.compilationError; });
    return manager.shaders().size() == GeneratedISFLibrary::shaderCount();
}

void scanLibrary(benchmark::State& state, bool isWarm) {
    if (!GeneratedISFLibrary::hasPrivateDriverCache() || !gpu().gl) {
        state.SkipWithError("no OpenGL 4.3 context (run under an X server)");
        return;
    }
    static int run = 0;
    std::unique_ptr<GeneratedISFLibrary> library;
    double seconds = 0;
    double residentMB = 0;
    qsizetype failed = 0;
    if (isWarm) {
        library = std::make_unique<GeneratedISFLibrary>(++run);
        if (!scan(&seconds, &failed, &residentMB)) {
            state.SkipWithError("the scan did not publish the library");
            return;
        }
    }
    double total = 0;
    for (auto _ : state) {
        if (!isWarm) {
            state.PauseTiming();
            library = std::make_unique<GeneratedISFLibrary>(++run);
            state.ResumeTiming();
        }
        if (!scan(&seconds, &failed, &residentMB)) {
            state.SkipWithError("the scan did not publish the library");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double runs = double(state.iterations());
    state.counters["seconds"] = total / runs;
    state.counters["msPerShader"] = total / runs * 1000.0 / GeneratedISFLibrary::shaderCount();
    state.counters["failed"] = double(failed);
    state.counters["peakRssMB"] = peakResidentMegabytes();
    state.counters["rssAfterMB"] = residentMB;
    state.SetLabel(std::to_string(GeneratedISFLibrary::shaderCount()) +
                   (isWarm ? " shaders, warm" : " shaders, cold"));
}
void BM_ISFLibraryScanCold(benchmark::State& state) {
    scanLibrary(state, false);
}
BENCHMARK(BM_ISFLibraryScanCold)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

void BM_ISFLibraryScanWarm(benchmark::State& state) {
    scanLibrary(state, true);
}
BENCHMARK(BM_ISFLibraryScanWarm)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

} // namespace
