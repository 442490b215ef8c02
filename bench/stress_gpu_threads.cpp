// The two sequences that once brought down the program on a loaded machine, each run once in the
// program as it runs on stage (the application object with its main window, settings, libraries
// and caches of its own), watched for a crash and a hang. bench/stress_gpu_threads.sh repeats
// them, one process a run, and counts what they caught.
//
// BM_CodecSequence: a project of clips of many codecs and of broken files, made by the ffmpeg
// tool into $CORVANEL_STRESS_CLIPS (made once and shared by the runs); the output goes live with
// an H.264 clip, then every song is triggered over OSC on 127.0.0.1, one every
// CORVANEL_STRESS_GAP_MS (2000 unless it says otherwise: long enough for a clip to play on a
// loaded machine).
//
// BM_ScanAndTrigger: a fresh data folder with a library of 320 generated ISF shaders (the
// program's cold scan at its start), a project of 55 ISF songs; the output goes live, three
// songs are triggered while the scan runs, then playback and the output stop. After the scan the
// settings window opens, the output goes live again and a song is triggered: it must play (its
// "Play:" line in the event log) within a bound.
//
// A crash (a fatal signal on any thread) prints the stacks of all threads (gdb) before the
// process dies of it. A step that overruns its bound prints them, says "HANG", and ends the
// process with status 3. The application's quit is a step too.
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "playback/VideoPlayerModel.h"
#include "sources/ISFShaderManager.h"
#include "support/BenchProgram.h"
#include "support/GeneratedISFLibrary.h"
#include "triggers/OscDatagram.h"
#include "triggers/OscTestPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Prints the stacks of every thread of this process to standard error with gdb. Called from a
// signal handler too: only fork, exec and waitpid, with the arguments made beforehand.
class ThreadDump {
public:
    static void print() {
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execlp("gdb", "gdb", "-batch", "-nx", "-p", pid().data(), "-ex",
                     "thread apply all bt", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
        }
    }

    // From now on a fatal signal prints the stacks before it ends the process as it would have.
    static void onCrash() {
        pid();
        struct sigaction action {};
        action.sa_handler = crashed;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        for (const int number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            ::sigaction(number, &action, nullptr);
    }

private:
    static std::array<char, 16>& pid() {
        static std::array<char, 16> text = [] {
            std::array<char, 16> made{};
            std::snprintf(made.data(), made.size(), "%d", int(::getpid()));
            return made;
        }();
        return text;
    }

    static void crashed(int number) {
        static const char banner[] = "\nCRASH: a fatal signal; the stacks of all threads:\n";
        if (::write(STDERR_FILENO, banner, sizeof banner - 1) < 0) {
        }
        print();
        ::raise(number); // the handler was reset: the process ends of the signal
    }
};

// Bounds the steps of a run: a step that does not end within its seconds is a hang. The watch
// runs on a thread of its own, so it sees a main thread that is stuck as well as a slow step.
class HangWatch {
public:
    HangWatch() : thread_([this] { watch(); }) {}
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            isEnding_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void step(const std::string& name, double seconds) {
        std::fprintf(
            stderr, "step at %.1f s: %s\n",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
            name.c_str());
        std::lock_guard lock(mutex_);
        name_ = name;
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!isEnding_) {
            if (!deadline_) {
                changed_.wait(lock);
                continue;
            }
            const auto deadline = *deadline_;
            if (changed_.wait_until(lock, deadline) == std::cv_status::no_timeout ||
                deadline_ != deadline || isEnding_)
                continue;
            hang(name_ + " overran its bound");
        }
    }

public:
    // Ends the process as hung, with the stacks of all threads.
    [[noreturn]] static void hang(const std::string& what) {
        std::fprintf(stderr, "\nHANG: %s; the stacks of all threads:\n", what.c_str());
        ThreadDump::print();
        std::fflush(stderr);
        ::_exit(3);
    }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string name_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool isEnding_ = false;
    std::thread thread_;
};

double triggerGapSeconds() {
    bool isNumber = false;
    const int gap = qEnvironmentVariableIntValue("CORVANEL_STRESS_GAP_MS", &isNumber);
    return (isNumber && gap > 0 ? gap : 2000) / 1000.0;
}

void sendTrigger(quint16 port, int note) {
    sendDatagram(port,
                 OscDatagram().string("/corvanel/trigger").string(",i").int32(note).toByteArray());
}

// The clips of the codec sequence, in the folder $CORVANEL_STRESS_CLIPS (a temporary one when
// it is not set). Each is made by ffmpeg when missing, under a name of its own until it is whole,
// so that runs side by side may share the folder.
class CodecClips {
public:
    // The clips in the order they are triggered; the first one goes live.
    QStringList paths() {
        const QString sound = QStringLiteral("sine=frequency=440:sample_rate=48000");
        auto picture = [](const char* size, const char* rate = "30") {
            return QStringLiteral("testsrc2=size=%1:rate=%2").arg(QLatin1String(size), rate);
        };
        auto video = [&](const QString& name, const QString& source, const QStringList& codec) {
            return make(name, [&](const QString& path) {
                return ffmpeg(QStringList{"-f", "lavfi", "-i", source, "-f", "lavfi", "-i", sound,
                                          "-t", "3"} +
                              codec + QStringList{"-c:a", "aac", path});
            });
        };
        const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast"};
        const QStringList x265{"-c:v",         "libx265",         "-preset", "ultrafast",
                               "-x265-params", "log-level=error", "-tag:v",  "hvc1"};
        const QString h264 = video("h264 1080p.mp4", picture("1920x1080"),
                                   x264 + QStringList{"-pix_fmt", "yuv420p"});
        QStringList clips{h264};
        clips << video("h264 high b-frames.mp4", picture("1280x720"),
                       {"-c:v", "libx264", "-profile:v", "high", "-bf", "3", "-g", "48", "-pix_fmt",
                        "yuv420p"})
              << video("h264 444 321x181.mp4", picture("321x181"),
                       x264 + QStringList{"-pix_fmt", "yuv444p"})
              << video("h264 full range.mp4", picture("640x360"),
                       x264 + QStringList{"-pix_fmt", "yuvj420p", "-color_range", "pc"})
              << video("h264 10-bit.mp4", picture("640x360"),
                       x264 + QStringList{"-pix_fmt", "yuv420p10le", "-profile:v", "high10"})
              << video("h264 23.976.mp4", picture("854x480", "24000/1001"),
                       x264 + QStringList{"-pix_fmt", "yuv420p"})
              << video("hevc 10-bit.mp4", picture("1280x720"),
                       x265 + QStringList{"-pix_fmt", "yuv420p10le"})
              << video("hevc 8-bit.mp4", picture("640x360"),
                       x265 + QStringList{"-pix_fmt", "yuv420p"});
        if (hasEncoder("hap")) {
            for (const char* format : {"hap", "hap_alpha", "hap_q"})
                clips << video(QStringLiteral("%1.mov").arg(QLatin1String(format)),
                               picture("640x360"), {"-c:v", "hap", "-format", format});
        }
        // ProRes, then a file of random bytes, then the rotated clip: the order of a crash seen.
        clips
            << video("vp9.mkv", picture("640x360"),
                     {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8"})
            << video("mpeg-2.mkv", picture("720x576", "25"), {"-c:v", "mpeg2video"})
            << video("motion jpeg.avi", picture("640x360"), {"-c:v", "mjpeg", "-q:v", "5"})
            << video("prores 4444.mov", picture("640x360"),
                     {"-c:v", "prores_ks", "-profile:v", "4", "-pix_fmt", "yuva444p10le"})
            << video("prores 422 hq.mov", picture("1280x720"),
                     {"-c:v", "prores_ks", "-profile:v", "3", "-pix_fmt", "yuv422p10le"})
            << bytes("random bytes.mp4", randomBytes(256 * 1024)) << rotated(h264)
            << bytes("truncated.mp4", head(h264, 0.4)) << bytes("empty.mov", {})
            << make("audio only.m4a",
                    [&](const QString& path) {
                        return ffmpeg({"-f", "lavfi", "-i", sound, "-t", "3", "-c:a", "aac", path});
                    })
            << bytes("playlist.m3u8", "#EXTM3U\n#EXTINF:3,\n" + QFile::encodeName(h264) + "\n");
        return clips;
    }

private:
    QString folder() {
        const QString named = qEnvironmentVariable("CORVANEL_STRESS_CLIPS");
        if (!named.isEmpty()) {
            QDir().mkpath(named);
            return named;
        }
        return ownFolder_.path();
    }

    QString make(const QString& name, const std::function<bool(const QString&)>& write) {
        const QString path = QDir(folder()).filePath(name);
        if (QFile::exists(path))
            return path;
        const QString part = QStringLiteral("%1.%2.part.%3")
                                 .arg(path, QString::number(QCoreApplication::applicationPid()),
                                      QFileInfo(name).suffix());
        if (!write(part)) {
            std::fprintf(stderr, "could not make the clip %s\n", qPrintable(name));
            ::_exit(2);
        }
        QFile::rename(part, path);
        return path;
    }

    QString bytes(const QString& name, const QByteArray& content) {
        return make(name, [&](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        });
    }

    // The clip with a display matrix that turns it a quarter, its streams copied.
    QString rotated(const QString& source) {
        return make("h264 rotated.mp4", [&](const QString& path) {
            return ffmpeg({"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90", path});
        });
    }

    static QByteArray randomBytes(qsizetype count) {
        QByteArray bytes(count, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              count / qsizetype(sizeof(quint32)));
        return bytes;
    }

    static QByteArray head(const QString& path, double fraction) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.read(qint64(double(file.size()) * fraction));
    }

    static bool ffmpeg(const QStringList& arguments) {
        QProcess process;
        process.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            std::fprintf(stderr, "ffmpeg: %s\n", process.readAllStandardError().constData());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static bool hasEncoder(const char* name) {
        QProcess process;
        process.start("ffmpeg", {"-hide_banner", "-encoders"});
        process.waitForFinished(-1);
        return process.readAllStandardOutput().contains(QByteArray(" ") + name + " ");
    }

    QTemporaryDir ownFolder_;
};

// The program with OSC on a free loopback port.
std::unique_ptr<BenchProgram> startProgram(quint16 port,
                                           const std::function<void(UserDefaults&)>& more = {}) {
    return std::make_unique<BenchProgram>([&](UserDefaults& store) {
        store.setBool(QStringLiteral("oscEnabled"), true);
        store.setInteger(QStringLiteral("oscPort"), port);
        if (more)
            more(store);
    });
}

void goLive(CorvanelApp& app) {
    if (!app.windowManager().isOutputVisible())
        app.commands().playback().toggleOutput()->trigger();
}

void stopLive(CorvanelApp& app) {
    app.videoModel().stopPlayback();
    if (app.windowManager().isOutputVisible())
        app.commands().playback().toggleOutput()->trigger();
}

// The newest "Play: …" line of the event log; none while nothing played.
QUuid newestPlayLine(const VideoPlayerModel& model) {
    for (const LogEntry& entry : model.eventLog().logHistory()) {
        if (entry.message.startsWith(QStringLiteral("Play: ")))
            return entry.id;
    }
    return {};
}

// A "Play: …" line came after `before`, and the song playing draws the ISF shader `name`.
bool hasPlayed(const VideoPlayerModel& model, const QUuid& before, const QString& name) {
    const std::optional<Song>& current = model.state().currentSong();
    return newestPlayLine(model) != before && current && current->isfShaderName == name;
}

// The event log, oldest line first, to standard error: what each trigger did.
void printEventLog(const VideoPlayerModel& model) {
    const QList<LogEntry>& lines = model.eventLog().logHistory();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        std::fprintf(stderr, "log: %s%s\n", line->isError ? "error: " : "",
                     qPrintable(line->message));
}

void BM_CodecSequence(benchmark::State& state) {
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    ThreadDump::onCrash();
    HangWatch watch;
    watch.step("making the clips", 600);
    CodecClips clipMaker;
    const QStringList clips = clipMaker.paths();
    const double gap = triggerGapSeconds();
    const quint16 port = freeUdpPort();

    for (auto _ : state) {
        watch.step("starting the program", 120);
        auto program = startProgram(port);
        CorvanelApp& app = program->app();
        if (!program->isWired()) {
            state.SkipWithError("the main window never wired the managers");
            return;
        }
        VideoPlayerModel& model = app.videoModel();
        for (int index = 0; index < clips.size(); ++index)
            model.editor().addVideoSongs(QUrl::fromLocalFile(clips[index]), 40 + index, true);

        watch.step("going live with the H.264 clip", 60);
        goLive(app);
        sendTrigger(port, 40);
        if (!BenchProgram::runEventsUntil([&] { return model.state().isPlaying(); }, 50)) {
            state.SkipWithError("the first clip did not play");
            return;
        }
        for (int index = 1; index < clips.size(); ++index) {
            watch.step("triggering " + QFileInfo(clips[index]).fileName().toStdString(), gap + 30);
            sendTrigger(port, 40 + index);
            runEventLoopFor(gap);
        }
        watch.step("stopping", 30);
        stopLive(app);
        runEventLoopFor(0.5);
        printEventLog(model);
        watch.step("quitting", 60);
        program.reset();
    }
}

void BM_ScanAndTrigger(benchmark::State& state) {
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
    ThreadDump::onCrash();
    HangWatch watch;
    if (qEnvironmentVariableIsEmpty("CORVANEL_BENCH_ISF_COUNT"))
        qputenv("CORVANEL_BENCH_ISF_COUNT", "320");
    constexpr int songCount = 55;
    constexpr int firstNote = 40;
    const quint16 port = freeUdpPort();
    auto shaderName = [](int song) { return QStringLiteral("Generated %1").arg(song); };

    for (auto _ : state) {
        watch.step("starting the program over a fresh library", 180);
        auto program = startProgram(port, [](UserDefaults&) { GeneratedISFLibrary::write(1); });
        CorvanelApp& app = program->app();
        ISFShaderManager& library = app.isfShaderManager();
        VideoPlayerModel& model = app.videoModel();
        if (!BenchProgram::runEventsUntil(
                [&] { return app.hasRunWiring() && library.isInitialized(); }, 170)) {
            state.SkipWithError("the ISF library never started");
            return;
        }
        for (int song = 0; song < songCount; ++song)
            model.editor().addISFSong(shaderName(song), firstNote + song, true);

        watch.step("going live during the cold scan", 60);
        goLive(app);
        for (const int song : {3, 17, 41}) {
            watch.step("triggering " + shaderName(song).toStdString() + " during the scan", 60);
            sendTrigger(port, firstNote + song);
            runEventLoopFor(1.5);
        }
        const bool wasScanning = library.isScanning();
        watch.step("stopping", 30);
        stopLive(app);

        watch.step("waiting for the scan", 1800);
        if (!BenchProgram::runEventsUntil([&] { return !library.isScanning(); }, 1790)) {
            state.SkipWithError("the scan did not end");
            return;
        }
        watch.step("opening the settings", 60);
        app.showSettingsWindow();
        runEventLoopFor(0.5);
        watch.step("going live after the scan", 60);
        goLive(app);
        const int song = 29;
        watch.step("playing " + shaderName(song).toStdString() + " after the scan", 60);
        const QUuid before = newestPlayLine(model);
        sendTrigger(port, firstNote + song);
        if (!BenchProgram::runEventsUntil(
                [&] { return hasPlayed(model, before, shaderName(song)); }, 55)) {
            printEventLog(model);
            HangWatch::hang(shaderName(song).toStdString() + " did not play within 55 s");
        }
        runEventLoopFor(1);
        watch.step("stopping", 30);
        stopLive(app);
        printEventLog(model);
        watch.step("quitting", 60);
        program.reset();
        state.counters["scanningWhenStopped"] = wasScanning ? 1 : 0;
    }
}

} // namespace

BENCHMARK(BM_CodecSequence)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ScanAndTrigger)->Iterations(1)->Unit(benchmark::kSecond);
