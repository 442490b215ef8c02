// Start latency of a song triggered by a MIDI note, on 1080p H.264 clips: from the call of the
// fast path on a plain thread (as the MIDI input thread makes it, the note then going on to the
// main thread as the router would take it) to the first picture of the new song that the
// standby deck's renderer can take ("picture", the iteration time), and to the moment the main
// thread has switched the output to that deck ("switch" counter).
//
// Arguments: prerolled (the song armed and waiting on the standby deck) or not; the main thread
// idle or blocked by a 50 ms task when the note comes. Run with --benchmark_repetitions=5 for
// medians.
#include "platform/AudioOutputDeviceList.h"
#include "platform/HostClock.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "playback/VideoPlayerModel.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

class NoAudioDevices final : public AudioOutputDeviceList {
public:
    QList<Device> devices() const override { return {}; }
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString clip(const QString& name) {
    const QString path = folder().filePath(name + ".mp4");
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=rate=30:size=1920x1080", "-frames:v", "90", "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(-1);
    return path;
}

void runEventsUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
}

void BM_TriggerLatency(benchmark::State& state) {
    const bool isPrerolled = state.range(0) != 0;
    const bool isMainThreadBlocked = state.range(1) != 0;
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    const QString first = clip("first");
    const QString second = clip("second");
    double switchTotal = 0;

    for (auto _ : state) {
        QTemporaryDir settings;
        UserDefaults defaults(settings.filePath("defaults.json"));
        VideoPlayerModel model(defaults,
                               {&HostClock::shared(), [](const QByteArray&) { return nullptr; },
                                std::make_shared<NoAudioDevices>()});
        model.editor().addVideoSongs(QUrl::fromLocalFile(first), 60, false);
        model.editor().addVideoSongs(QUrl::fromLocalFile(second), 61, false);
        model.triggerNote(60); // plays on deck B; the next song goes to deck A
        runEventsUntil([&] { return model.decks().playerB()->rate() > 0; });
        if (isPrerolled) {
            model.arming().armSong(model.setlist().songs().at(1).id);
            runEventsUntil([&] { return model.fastPath().snapshot().has_value(); });
        }
        MediaPlayer& deck = *model.decks().playerA();

        if (isMainThreadBlocked)
            QMetaObject::invokeMethod(
                &model, [] { QThread::msleep(50); }, Qt::QueuedConnection);
        std::atomic<double> pictureTime{0};
        std::atomic<bool> isDone{false};
        const double start = HostClock::seconds();
        std::thread renderThread([&] {
            while (!isDone) {
                const double now = HostClock::seconds();
                if (deck.rate() > 0 && deck.frameForItemTime(deck.itemTimeForHostTime(now))) {
                    pictureTime = now;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
        });
        std::thread midiThread([&] {
            model.firePrerolledFastPath(61);
            QMetaObject::invokeMethod(
                &model, [&model] { model.triggerNote(61); }, Qt::QueuedConnection);
        });
        midiThread.join();
        runEventsUntil([&] { return model.state().activeDeck() == ActiveDeck::A; });
        const double switched = HostClock::seconds();
        runEventsUntil([&] { return pictureTime.load() > 0; });
        isDone = true;
        renderThread.join();
        state.SetIterationTime(pictureTime - start);
        switchTotal += switched - start;
    }
    state.counters["switch_ms"] =
        benchmark::Counter(switchTotal * 1000, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_TriggerLatency)
    ->ArgNames({"prerolled", "blocked"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
