// Live audio on the capture thread: the band analysis of one 512-frame buffer, and the mapping
// pass on the main thread with 10 and 90 mappings.
#include "audio/AudioMappingPass.h"
#include "audio/LiveBandAnalyzer.h"
#include "render/EffectManager.h"
#include "support/TemporaryDefaults.h"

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

} // namespace
