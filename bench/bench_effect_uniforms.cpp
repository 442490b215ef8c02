// The per-frame uniform build (every drawn frame of every player view) and a parameter write
// through the effect manager's parameter cache (every automated parameter, 30 times a second).
// Both report heap allocations per call, counted by the replaced global operator new below and,
// since Qt's containers and strings allocate with malloc, by the C allocation functions too; the
// per-frame build must make none.
#include "platform/UserDefaults.h"
#include "render/EffectManager.h"
#include "render/EffectUniformsBuilder.h"

#include "support/EffectFields.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocationCount = 0;

void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocationsPerCall"] = benchmark::Counter(
        static_cast<double>(allocationCount.load() - before), benchmark::Counter::kAvgIterations);
}

// A manager on a private settings store, so that no benchmark reads the user's settings.
struct Fixture {
    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    EffectManager manager{store};
};

} // namespace

// glibc's own allocator entry points, which the counting functions below pass on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

void* malloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
}

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = __libc_malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

// Argument: how many overlays carry requests (0: both all zero; 2: MIDI and choreography).
static void BM_BuildUniforms(benchmark::State& state) {
    Fixture fixture;
    EffectManager& manager = fixture.manager;
    manager.effect<ZoomEffect>().setIsOn(true);
    manager.effect<ZoomEffect>().setAmount(0.4f);
    if (state.range(0) > 0) {
        MidiEffectOverlay overlay;
        overlay[slot("zoomAmount")] = 0.3f;
        overlay[slot("smearIsOn")] = 1;
        overlay[slot("smearIntensity")] = 0.8f;
        overlay[slot("smearPhase")] = 0.5f;
        manager.setMidiOverlay(overlay);
        manager.setChoreographyOverlay(overlay);
    }
    EffectUniforms uniforms;
    const long long before = allocationCount.load();
    for (auto _ : state) {
        EffectUniformsBuilder::buildUniforms(manager, uniforms);
        benchmark::DoNotOptimize(uniforms);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_BuildUniforms)->Arg(0)->Arg(2);

// Argument: subscribers to the effect's change notification besides the manager.
static void BM_ParameterWriteThroughCache(benchmark::State& state) {
    Fixture fixture;
    EffectManager& manager = fixture.manager;
    long long notifications = 0;
    for (int subscriber = 0; subscriber < state.range(0); ++subscriber)
        QObject::connect(&manager.effect<ZoomEffect>(), &VideoEffect::willChange,
                         [&] { ++notifications; });
    const QString parameterID = QStringLiteral("zoom.amount");
    float value = 0;
    const long long before = allocationCount.load();
    for (auto _ : state) {
        const auto binding = manager.parameterCache().constFind(parameterID);
        binding->set(value += 0.001f);
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(notifications);
}
BENCHMARK(BM_ParameterWriteThroughCache)->Arg(0)->Arg(3);
