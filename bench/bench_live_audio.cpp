// Live audio on the capture thread: the band analysis of one 512-frame buffer, and the mapping
// pass on the main thread with 10 and 90 mappings; and the way of a buffer through the engine,
// from the capture thread handing it over to the mapped effect parameter written on the main
// thread.
#include "audio/AudioMappingPass.h"
#include "audio/AudioReactiveEngine.h"
#include "audio/LiveBandAnalyzer.h"
#include "render/EffectManager.h"
#include "support/FakeAudioInputCapture.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

void BM_BandAnalysisPer512FrameBuffer(benchmark::State& state) {
    std::vector<float> samples(512);
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = 0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(n) / 48000));
    LiveBandAnalyzer analyzer(0, 0.01f);
    AudioBandLevels latest;
    const LiveBandAnalyzer::LevelsHandler keep = [&](const AudioBandLevels& levels) {
        latest = levels;
    };
    for (auto _ : state) {
        analyzer.processBuffer({samples.data(), 512, 1}, 48000, keep);
        benchmark::DoNotOptimize(latest);
    }
}
BENCHMARK(BM_BandAnalysisPer512FrameBuffer)->Unit(benchmark::kMicrosecond);

void BM_MappingPass(benchmark::State& state) {
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    QList<AudioMapping> mappings;
    for (auto it = effects.parameterCache().cbegin();
         it != effects.parameterCache().cend() && mappings.size() < state.range(0); ++it) {
        AudioMapping mapping;
        mapping.parameterID = it.key();
        mapping.band = AudioBand(mappings.size() % 4);
        mappings.append(mapping);
    }
    AudioMappingPass pass;
    float level = 0;
    for (auto _ : state) {
        level = level > 0.9f ? 0 : level + 0.1f;
        pass.apply({level, level, level, level}, mappings, effects);
    }
    state.counters["mappings"] = double(mappings.size());
}
BENCHMARK(BM_MappingPass)->Arg(10)->Arg(90)->Unit(benchmark::kMicrosecond);

// One 512-frame buffer, loud and silent in turn, from the capture thread's hand-over until the
// mapped parameter (smoothing 0) has its new value.
void BM_CaptureToParameter(benchmark::State& state) {
    TemporaryDefaults defaults;
    EffectManager effects(defaults.store);
    FakeAudioInputCapture capture;
    capture.format = {48000, 1};
    AudioReactiveEngine engine(defaults.store, capture);
    const QString parameter = effects.parameterCache().cbegin().key();
    engine.mappings().addMapping(parameter, AudioBand::rms);
    AudioMapping instant = engine.mappings().mappings().first();
    instant.smoothing = 0;
    engine.mappings().updateMapping(instant);
    engine.startEffects(effects);
    const ParameterBinding& binding = *effects.parameterCache().constFind(parameter);
    std::vector<float> loud(512);
    for (size_t n = 0; n < loud.size(); ++n)
        loud[n] = n % 2 == 0 ? 0.9f : -0.9f;
    const std::vector<float> silent(512, 0.0f);
    bool isLoud = false;
    for (auto _ : state) {
        isLoud = !isLoud;
        const float expected = isLoud ? 1.0f : 0.0f;
        capture.deliver(isLoud ? loud : silent);
        while (binding.get() != expected)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CaptureToParameter)->Unit(benchmark::kMicrosecond);

} // namespace
