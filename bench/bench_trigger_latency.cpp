// Start latency of a song triggered by a MIDI note, on 1080p H.264 clips: from the call of the
// fast path on a plain thread (as the MIDI input thread makes it, the note then going on to the
// main thread as the router would take it) to the first picture of the new song that the
// standby deck's renderer can take ("picture", the iteration time), and to the moment the main
// thread has switched the output to that deck ("switch" counter).
//
// Arguments: prerolled (the song armed and waiting on the standby deck) or not; the main thread
// idle or blocked by a 50 ms task when the note comes; between: the song was armed before two
// other songs played (the first took its standby deck; the note comes two seconds after the
// second started, time enough for a preroll). Run with --benchmark_repetitions=5 for medians.
//
// BM_TriggerToScreen goes on to the screen: a 1920 by 1080 output surface fed by the decks (as
// the output window is) shows a red camera clip; the note of an armed blue one comes while the
// main thread is idle or blocked 50 ms, and the time runs until the X server shows blue in the
// middle of the window (read from the server on a thread of its own, as the audience would see
// it: after the swap). Needs a display of at least that size (run under Xvfb).
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "output/PlaybackDeckFeed.h"
#include "platform/AudioOutputDeviceList.h"
#include "platform/HostClock.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "render/PlayerSurface.h"
#include "support/BenchClip.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

class NoAudioDevices final : public AudioOutputDeviceList {
public:
    QList<Device> devices() const override { return {}; }
};

// A 1080p H.264 clip of three seconds as a camera writes it, over one of ffmpeg's lavfi sources.
QString clip(const QString& name, const QString& source = "testsrc2=") {
    CameraClip camera;
    camera.picture = source;
    camera.seconds = 3;
    return camera.path(name);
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

// Plays the note and waits until its song runs on the active deck.
void playUntilRunning(VideoPlayerModel& model, int note) {
    model.triggerNote(note);
    runEventsUntil([&] {
        return model.state().currentSong() && model.state().currentSong()->note == note &&
               model.decks().player(model.state().activeDeck())->rate() > 0;
    });
}

void BM_TriggerLatency(benchmark::State& state) {
    const bool isPrerolled = state.range(0) != 0;
    const bool isMainThreadBlocked = state.range(1) != 0;
    const bool isArmedBeforeOthers = state.range(2) != 0;
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    const QString first = clip("first");
    const QString second = clip("second");
    const QString third = isArmedBeforeOthers ? clip("third") : QString();
    double switchTotal = 0;

    for (auto _ : state) {
        TwoSongShow show(first, second);
        VideoPlayerModel& model = show.model;
        if (isArmedBeforeOthers) {
            model.editor().addVideoSongs(QUrl::fromLocalFile(third), 62, false);
            model.arming().armSong(model.setlist().songs().at(1).id);
            runEventsUntil([&] { return model.fastPath().snapshot().has_value(); });
            playUntilRunning(model, 60);
            playUntilRunning(model, 62);
            const double played = HostClock::seconds();
            runEventsUntil([&] { return HostClock::seconds() - played > 2.0; });
        } else {
            playUntilRunning(model, 60); // on deck B; the next song goes to deck A
            if (isPrerolled) {
                model.arming().armSong(model.setlist().songs().at(1).id);
                runEventsUntil([&] { return model.fastPath().snapshot().has_value(); });
            }
        }
        const ActiveDeck target = model.state().standbyDeck();
        MediaPlayer& deck = *model.decks().player(target);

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
        runEventsUntil([&] { return model.state().activeDeck() == target; });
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
    ->ArgNames({"prerolled", "blocked", "between"})
    ->ArgsProduct({{1, 0}, {0, 1}, {0}})
    ->Args({1, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Reads the middle of a window from the X server every half millisecond on a thread of its own
// (over a connection of its own), and keeps the time at which it first turned blue.
class ScreenWatcher {
public:
    ScreenWatcher(xcb_window_t window, QPoint point)
        : connection_(xcb_connect(nullptr, nullptr)), window_(window), point_(point),
          thread_([this] { run(); }) {}
    ~ScreenWatcher() {
        isDone_ = true;
        thread_.join();
        xcb_disconnect(connection_);
    }

    std::atomic<bool> isRed{false};
    std::atomic<double> blueTime{0};

private:
    void run() {
        while (!isDone_) {
            const auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_,
                                              int16_t(point_.x()), int16_t(point_.y()), 1, 1, ~0u);
            const double now = HostClock::seconds();
            if (xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr)) {
                if (xcb_get_image_data_length(reply) >= 4) {
                    const uint8_t* bgrx = xcb_get_image_data(reply);
                    const int red = bgrx[2], blue = bgrx[0];
                    isRed = red > 200 && blue < 60;
                    if (blue > 200 && red < 60 && blueTime == 0)
                        blueTime = now;
                }
                std::free(reply);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    xcb_connection_t* connection_;
    const xcb_window_t window_;
    const QPoint point_;
    std::atomic<bool> isDone_{false};
    std::thread thread_;
};

void BM_TriggerToScreen(benchmark::State& state) {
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
        view.resize(1920, 1080);
        view.show();
        feed.attach(surface);
        runEventsUntil([&] { return surface.isExposed(); });
        ScreenWatcher watcher(xcb_window_t(surface.winId()), QPoint(960, 540));
        model.triggerNote(60);
        runEventsUntil([&] { return watcher.isRed.load(); });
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
        runEventsUntil([&] { return watcher.blueTime.load() > 0; });
        state.SetIterationTime(watcher.blueTime - start);
        refreshTotal += 1000.0 / surface.refreshRate();
        surface.shutdown();
    }
    state.counters["refresh_ms"] =
        benchmark::Counter(refreshTotal, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_TriggerToScreen)
    ->ArgNames({"blocked"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
