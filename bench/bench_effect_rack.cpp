// A parameter slider of the effect rack dragged across its range at 120 movements per second:
// what one movement costs the main thread, and how many values per second reach the effect.
#include "effects-ui/EffectParameterRow.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "render/EffectManager.h"
#include "support/ManualClock.h"

#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_EffectRackSliderDrag(benchmark::State& state) {
    QTemporaryDir dir;
    UserDefaults store(dir.filePath(QStringLiteral("defaults.json")));
    const auto manager = makeMainThreadShared<EffectManager>(store);
    auto& effect = manager->effect<ZoomEffect>();
    effect.setIsOn(true);
    ManualClock clock(0.0);
    EffectParameterRow line(effect.parameters().at(0), clock);
    QSlider& slider = *line.slider();
    long long writes = 0;
    QObject::connect(&effect, &VideoEffect::parameterValueChanged, [&writes] { ++writes; });
    constexpr double eventInterval = 1.0 / 120;
    long long events = 0;
    slider.setSliderDown(true);
    for (auto _ : state) {
        clock.time = clock.time + eventInterval;
        slider.setSliderPosition(static_cast<int>(events % EffectParameterRow::sliderSteps));
        ++events;
    }
    slider.setSliderDown(false);
    state.counters["writesPerSecond"] =
        static_cast<double>(writes) / (static_cast<double>(events) * eventInterval);
}
BENCHMARK(BM_EffectRackSliderDrag);
