// A live show left running: the program's memory over a long stretch. The application object
// with its main window, the output live (full screen: 1920 by 1080 under
// Xvfb -screen 0 1920x1080x24), three looping songs (two 1080p H.264 clips of one second, made
// by ffmpeg, and a generator) and an OSC trigger every 2 s that switches to the next song, as a
// show does.
//
// The process's resident memory is read every second, and the median of each minute's readings
// is printed; the counters are its peak (peakRssMB), what it held in the first minute and in the
// last, and how much it grew over the last half of the run (growthLastHalfMB): a program whose
// memory levels off grows by next to nothing there. A reading taken while a song opens holds two
// songs' decoders, so single readings swing by up to 100 MB; and a reading once a minute falls at
// the same point of the 6 s cycle of switches until the timers drift, so it moves by tens of
// megabytes at once. The growth is that of the median of five minutes, the last five against
// the five up to half-time. CORVANEL_BENCH_SOAK_MINUTES sets the length (60 unless it says
// otherwise):
//   CORVANEL_BENCH_SOAK_MINUTES=60 build/bin/bench_live_soak
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "playback/VideoPlayerModel.h"
#include "sources/GeneratorType.h"
#include "support/BenchClip.h"
#include "support/BenchProgram.h"
#include "support/Percentile.h"
#include "triggers/OscDatagram.h"
#include "triggers/OscTestPorts.h"

#include <QLoggingCategory>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

int soakMinutes() {
    bool isNumber = false;
    const int minutes = qEnvironmentVariableIntValue("CORVANEL_BENCH_SOAK_MINUTES", &isNumber);
    return isNumber && minutes > 1 ? minutes : 60;
}

// Resident and peak resident memory of the process, from /proc/self/status, in megabytes.
struct Memory {
    double resident = 0;
    double peak = 0;
};
Memory memory() {
    Memory read;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return read;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "VmRSS:")
            read.resident = fields[1].toDouble() / 1024.0;
        else if (fields[0] == "VmHWM:")
            read.peak = fields[1].toDouble() / 1024.0;
    }
    return read;
}

void BM_LiveSoak(benchmark::State& state) {
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    const quint16 port = freeUdpPort();
    const std::vector<int> notes{60, 61, 62};
    CameraClip clip;
    clip.seconds = 1;
    const QString firstClip = clip.path(QStringLiteral("soak first"));
    clip.picture = QStringLiteral("mandelbrot=");
    const QString secondClip = clip.path(QStringLiteral("soak second"));
    const int minutes = soakMinutes();

    for (auto _ : state) {
        BenchProgram program([port](UserDefaults& store) {
            store.setBool(QStringLiteral("oscEnabled"), true);
            store.setInteger(QStringLiteral("oscPort"), port);
        });
        CorvanelApp& app = program.app();
        if (!program.isWired()) {
            state.SkipWithError("the main window never wired the managers");
            return;
        }
        VideoPlayerModel& model = app.videoModel();
        model.editor().addVideoSongs(QUrl::fromLocalFile(firstClip), notes[0], true);
        model.editor().addVideoSongs(QUrl::fromLocalFile(secondClip), notes[1], true);
        model.editor().addGeneratorSong(GeneratorType::plasma, notes[2], true);
        app.commands().playback().toggleOutput()->trigger();
        if (!app.windowManager().isOutputVisible()) {
            state.SkipWithError("the output did not go live");
            return;
        }

        // The switches, over OSC as a show's controller sends them.
        size_t next = 0;
        QTimer switches;
        QObject::connect(&switches, &QTimer::timeout, [&] {
            sendDatagram(port, OscDatagram()
                                   .string("/corvanel/trigger")
                                   .string(",i")
                                   .int32(notes[next++ % notes.size()])
                                   .toByteArray());
        });
        switches.start(2000);

        std::vector<double> residentByMinute;
        for (int minute = 1; minute <= minutes; ++minute) {
            std::vector<double> residentBySecond;
            for (int second = 0; second < 60; ++second) {
                runEventLoopFor(1);
                residentBySecond.push_back(memory().resident);
            }
            residentByMinute.push_back(percentile(residentBySecond, 0.5));
            std::fprintf(stderr, "minute %d: %.1f MB resident, %zu switches\n", minute,
                         residentByMinute.back(), next);
        }
        switches.stop();
        if (!model.state().isPlaying()) {
            state.SkipWithError("the show was not playing at the end");
            return;
        }
        // The median of the five readings up to the given minute (from 1).
        const auto settled = [&residentByMinute](size_t minute) {
            const auto end = residentByMinute.begin() + long(minute);
            return percentile({end - long(std::min<size_t>(5, minute)), end}, 0.5);
        };
        state.counters["peakRssMB"] = memory().peak;
        state.counters["rssAfterFirstMinuteMB"] = residentByMinute.front();
        state.counters["rssEndMB"] = residentByMinute.back();
        state.counters["growthLastHalfMB"] =
            settled(residentByMinute.size()) - settled(residentByMinute.size() / 2);
        state.counters["switches"] = double(next);
    }
    state.SetLabel(std::to_string(minutes) + " minutes");
}

} // namespace

BENCHMARK(BM_LiveSoak)->Iterations(1)->Unit(benchmark::kSecond);
