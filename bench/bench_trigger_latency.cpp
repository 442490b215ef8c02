// Start latency of a song triggered by a MIDI note, on 1080p H.264 clips: from the call of the
// fast path on a plain thread (as the MIDI input thread makes it, the note then going on to the
// main thread as the router would take it) to the first picture of the new song that the
// standby deck's renderer can take ("picture", the iteration time), and to the moment the main
// thread has switched the output to that deck ("switch" counter).
//
// Arguments: prerolled (the song armed and waiting on the standby deck) or not; the main thread
// idle or blocked by a 50 ms task when the note comes. Run with --benchmark_repetitions=5 for
// medians.
//
// BM_TriggerToComposite goes on to the screen: an output surface fed by the decks (as the output
// window is) shows a red clip; the note of an armed blue clip comes while the main thread is
// idle or blocked 50 ms, and the time runs until the surface's composite first shows blue
// (read on the render thread). Needs a display (run under Xvfb).
#include "output/OutputWindowManager.h"
#include "output/PlaybackDeckFeed.h"
#include "platform/AudioOutputDeviceList.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "playback/VideoPlayerModel.h"
#include "render/CompositePublisher.h"
#include "render/EffectManager.h"
#include "render/PlayerStackView.h"
#include "render/PlayerSurface.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLFunctions_4_3_Core>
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

// A 1080p H.264 clip of three seconds from one of ffmpeg's lavfi sources.
QString clip(const QString& name, const QString& source = "testsrc2=") {
    const QString path = folder().filePath(name + ".mp4");
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            source + "rate=30:size=1920x1080", "-frames:v", "90", "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(-1);
    return path;
}

// A model with two songs, on notes 60 and 61, and its settings in a folder of its own.
struct TwoSongShow {
    TwoSongShow(const QString& first, const QString& second) {
        model.editor().addVideoSongs(QUrl::fromLocalFile(first), 60, false);
        model.editor().addVideoSongs(QUrl::fromLocalFile(second), 61, false);
    }
    QTemporaryDir settings;
    UserDefaults defaults{settings.filePath("defaults.json")};
    VideoPlayerModel model{defaults,
                           {&HostClock::shared(), [](const QByteArray&) { return nullptr; },
                            std::make_shared<NoAudioDevices>()}};
};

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
        TwoSongShow show(first, second);
        VideoPlayerModel& model = show.model;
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

// Reads the centre of every composite on the render thread and keeps the time at which it first
// turned blue.
class BlueWatcher final : public CompositePublisher {
public:
    bool isPublishing() const override { return true; }
    void publish(QOpenGLFunctions_4_3_Core* gl, GLuint texture, QSize size) override {
        pixels_.resize(size_t(size.width() * size.height()));
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        const quint32 centre = pixels_[size_t(size.height() / 2 * size.width() + size.width() / 2)];
        const int red = int(centre & 0xff), blue = int((centre >> 16) & 0xff);
        isRed = red > 200 && blue < 50;
        if (blue > 200 && red < 50 && blueTime == 0)
            blueTime = HostClock::seconds();
    }
    std::atomic<bool> isRed{false};
    std::atomic<double> blueTime{0};

private:
    std::vector<quint32> pixels_;
};

void BM_TriggerToComposite(benchmark::State& state) {
    const bool isMainThreadBlocked = state.range(0) != 0;
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    const QString red = clip("red", "color=c=red:");
    const QString blue = clip("blue", "color=c=blue:");
    double refreshTotal = 0;

    for (auto _ : state) {
        TwoSongShow show(red, blue);
        VideoPlayerModel& model = show.model;
        PlaybackDeckFeed feed(model, {makeMainThreadShared<EffectManager>(show.defaults),
                                      OutputWindowManager::renderActivityThreshold, false});
        PlayerStackView view(feed.descriptions(), false);
        PlayerSurface& surface = view.surface();
        auto watcher = std::make_shared<BlueWatcher>();
        surface.setCompositePublisher(watcher);
        view.resize(192, 108);
        view.show();
        feed.attach(surface);
        model.triggerNote(60);
        runEventsUntil([&] { return watcher->isRed.load(); });
        model.arming().armSong(model.setlist().songs().at(1).id);
        runEventsUntil([&] { return model.fastPath().snapshot().has_value(); });
        // A few refreshes with the standby deck prerolled.
        QThread::msleep(100);

        if (isMainThreadBlocked)
            QMetaObject::invokeMethod(
                &model, [] { QThread::msleep(50); }, Qt::QueuedConnection);
        const double start = HostClock::seconds();
        std::thread midiThread([&] {
            model.firePrerolledFastPath(61);
            QMetaObject::invokeMethod(
                &model, [&model] { model.triggerNote(61); }, Qt::QueuedConnection);
        });
        midiThread.join();
        runEventsUntil([&] { return watcher->blueTime.load() > 0; });
        state.SetIterationTime(watcher->blueTime - start);
        refreshTotal += 1000.0 / surface.refreshRate();
        surface.shutdown();
    }
    state.counters["refresh_ms"] =
        benchmark::Counter(refreshTotal, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_TriggerToComposite)
    ->ArgNames({"blocked"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
