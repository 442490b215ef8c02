// The two effect automation engines, each run 30 times a second on the main thread: one tick of
// the MIDI effect engine with four effects running, and one choreography update of a
// 200-event choreography. Both report the change notifications they cause per call; a steady
// MIDI tick must cause none.
#include "platform/HostClock.h"
#include "platform/UserDefaults.h"
#include "render/EffectManager.h"
#include "support/RecordedEventLog.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class SteppedClock final : public Clock {
public:
    double now() const override { return time; }
    double time = 0;
};

// A manager and engines on a private settings store, so that no benchmark reads the user's
// settings.
struct Fixture {
    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    EffectManager manager{store};
    SteppedClock clock;
};

// A held toggle with three layers: two that feed amounts and one impact effect.
MidiEffectPreset heldPreset(int index) {
    static const char* const impacts[] = {"shockwave", "zoompunch", "vortex", "smear"};
    return {
        .name = QStringLiteral("Held %1").arg(index),
        .effectLayers = {{.effectID = "glitch",
                          .parameterValues = {{"glitch.intensity", 0.3f},
                                              {"glitch.blockHeight", 0.2f}}},
                         {.effectID = "rgbSplit", .parameterValues = {{"rgbsplit.amount", 0.25f}}},
                         {.effectID = impacts[index], .parameterValues = {}}},
        .mode = MidiEffectTriggerMode::toggle,
        .duration = 2.0,
        .envelope = {.attack = 0.5, .sustain = 0.9, .release = 1.0}};
}

// 200 events of 2 s over the 26 effects, each with curves on up to five of its parameters.
// Spread: one event starts every 0.5 s, so about four cover any time; stacked: all 200 cover
// the whole song.
Choreography choreography(EffectManager& manager, bool isStacked) {
    Choreography choreography;
    const QStringList& effectIDs = EffectManager::effectIDs();
    for (int index = 0; index < 200; ++index) {
        const QString& effectID = effectIDs[index % effectIDs.size()];
        ChoreographyEvent event;
        event.effectID = effectID;
        event.startTime = isStacked ? 0 : index * 0.5;
        event.duration = isStacked ? 1000 : 2.0;
        const QList<EffectParameter> parameters = manager.effectWithID(effectID)->parameters();
        for (qsizetype p = 0; p < std::min<qsizetype>(parameters.size(), 5); ++p)
            event.parameterCurves.append(
                {parameters[p].id, {{0, 0.1f}, {0.3, 0.8f}, {0.7, 0.4f}, {1, 0.9f}}});
        choreography.events.append(event);
    }
    return choreography;
}

void countNotifications(EffectManager& manager, long long& notifications) {
    for (const auto& effect : manager.effects())
        QObject::connect(effect.get(), &VideoEffect::willChange, [&] { ++notifications; });
}

} // namespace

static void BM_MidiEffectTick(benchmark::State& state) {
    Fixture fixture;
    RecordedEventLog eventLog;
    MidiEffectEngine engine(fixture.store, fixture.clock, eventLog);
    engine.setEffectManager(&fixture.manager);
    for (int index = 0; index < 4; ++index)
        engine.firePreset(heldPreset(index), 100);
    long long announcements = 0;
    QObject::connect(&engine, &MidiEffectEngine::activeEffectIDsChanged, [&] { ++announcements; });
    QObject::connect(&engine, &MidiEffectEngine::activePresetIDsChanged, [&] { ++announcements; });
    for (auto _ : state) {
        fixture.clock.time += 1.0 / 30;
        engine.tick();
    }
    state.counters["announcementsPerTick"] =
        benchmark::Counter(static_cast<double>(announcements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MidiEffectTick);

// Argument: 0 spread events, 1 stacked events.
static void BM_ChoreographyUpdate(benchmark::State& state) {
    Fixture fixture;
    ChoreographyEngine engine;
    const Choreography events = choreography(fixture.manager, state.range(0) == 1);
    engine.startChoreography(events, fixture.manager);
    long long notifications = 0;
    countNotifications(fixture.manager, notifications);
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 30;
        if (time >= 100)
            time = 0;
        engine.updateChoreography(time);
    }
    state.counters["notificationsPerUpdate"] =
        benchmark::Counter(static_cast<double>(notifications), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChoreographyUpdate)->Arg(0)->Arg(1);
