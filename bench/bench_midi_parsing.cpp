// MIDI on the input thread: parsing a packet, per message, and the whole input-thread step of a
// note-on (parse, channel filter, fast path, hop to the main thread). Then the main-thread step
// of a note-on: from the MIDI manager's channel filter to the trigger event the MIDI trigger
// source publishes (what the router receives).
#include "support/TemporaryDefaults.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiPacketParser.h"
#include "triggers/MidiTriggerSource.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// No MIDI system: the benchmark hands the packets in itself.
class NoMidiInput final : public MidiInput {
public:
    bool open(const QString&, const QString&, Handlers) override { return true; }
    QStringList connectAllSources() override { return {}; }
};

// 64 messages as a controller sends them: note-ons and note-offs, some in running status,
// control changes, a clock byte.
std::vector<std::uint8_t> busyPacket(int& messages) {
    std::vector<std::uint8_t> bytes;
    messages = 0;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t note = std::uint8_t(36 + i);
        bytes.insert(bytes.end(), {std::uint8_t(0x90 | (i % 16)), note, 100, note, 0});
        bytes.insert(bytes.end(), {0xF8, std::uint8_t(0xB0 | (i % 16)), 7, std::uint8_t(i * 8)});
        bytes.insert(bytes.end(), {std::uint8_t(0x80 | (i % 16)), note, 64});
        messages += 4;
    }
    return bytes;
}

} // namespace

static void BM_MidiPacketParsingPerMessage(benchmark::State& state) {
    int messages = 0;
    const std::vector<std::uint8_t> packet = busyPacket(messages);
    for (auto _ : state) {
        MidiPacketParser parser(packet);
        while (const auto noteOn = parser.nextNoteOn())
            benchmark::DoNotOptimize(noteOn->note);
    }
    state.SetItemsProcessed(state.iterations() * messages);
    state.counters["ns_per_message"] =
        benchmark::Counter(double(state.iterations() * messages),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MidiPacketParsingPerMessage);

static void BM_MidiInputThreadNoteOn(benchmark::State& state) {
    TemporaryDefaults settings;
    MidiManager manager(settings.store, std::make_unique<NoMidiInput>());
    std::atomic<int> fastPathCalls = 0;
    manager.setFastPathTrigger([&fastPathCalls](int) { return ++fastPathCalls > 0; });
    const std::vector<std::uint8_t> bytes = {0x90, 60, 100};
    const MidiPacket packet(bytes);
    int pending = 0;
    for (auto _ : state) {
        manager.handlePacketList({&packet, 1});
        if (++pending == 1000) { // let the main thread take the queued notes now and then
            state.PauseTiming();
            QCoreApplication::processEvents();
            pending = 0;
            state.ResumeTiming();
        }
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MidiInputThreadNoteOn);

static void BM_MidiMainThreadNoteToTriggerEvent(benchmark::State& state) {
    TemporaryDefaults settings;
    MidiManager manager(settings.store, std::make_unique<NoMidiInput>());
    MidiTriggerSource source(manager);
    qint64 events = 0;
    const auto subscription =
        source.eventPublisher().subscribe([&events](const TriggerEvent&) { ++events; });
    for (auto _ : state)
        manager.postNoteOn(1, 60, 100, 0.0);
    if (events != state.iterations())
        state.SkipWithError("a note did not become a trigger event");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MidiMainThreadNoteToTriggerEvent);
