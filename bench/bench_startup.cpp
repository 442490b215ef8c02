// Start-up of the real program, measured from launching the process: to the main window's first
// paint (its boot splash), to the application object beginning its work, to all managers created,
// to the managers wired, and to the content ready: the window's content (the setlist, the panels)
// painted with the managers wired, when the performer can work (the content's own splash still
// runs its 0.7 s pacing over it). Each iteration launches the program with private folders and
// reads its log; the iteration's time is the content ready, the others are counters. Each
// iteration also launches a bare Qt window with the same GL set-up (bench_startup_floor), just
// before the program, and reports the program's content ready and first paint as multiples of
// the bare window's first paint: the part of the start-up that is our own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QByteArray applicationStarted = "[CorvanelApp] Created SleepManager";
const QByteArray managersCreated = "[CorvanelApp] All managers created";
const QByteArray managersWired = "[CorvanelApp] Managers wired";
const QByteArray firstPaint = "[MainWindow] First paint";
const QByteArray contentShown = "[MainWindow] Content shown";
const QByteArray floorFirstPaint = "First paint";

// Milliseconds from the launch of the program to each line, until all came (or a timeout).
std::map<QByteArray, double> launch(const QString& name, const std::vector<QByteArray>& lines) {
    QTemporaryDir home;
    QFile::setPermissions(home.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder :
         {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(folder),
                           home.filePath(QString::fromLatin1(folder).toLower()));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("com.corvanel.app.general.debug=true"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    std::map<QByteArray, double> times;
    QByteArray output;
    while (times.size() < lines.size() && program.waitForReadyRead(30000)) {
        output += program.readAll();
        for (const QByteArray& line : lines)
            if (!times.contains(line) && output.contains(line))
                times[line] = double(clock.nsecsElapsed()) / 1e6;
    }
    program.kill();
    program.waitForFinished(10000);
    return times;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto floor = launch(QStringLiteral("bench_startup_floor"), {floorFirstPaint});
        auto times =
            launch(QStringLiteral("corvanel"),
                   {firstPaint, applicationStarted, managersCreated, managersWired, contentShown});
        if (floor.size() != 1 || times.size() != 5) {
            state.SkipWithError("the program or the bare window did not log its start-up");
            return;
        }
        const double contentReady = std::max(times[managersWired], times[contentShown]);
        state.SetIterationTime(contentReady / 1000);
        state.counters["applicationStarted_ms"] = times[applicationStarted];
        state.counters["managersCreated_ms"] = times[managersCreated];
        state.counters["managersWired_ms"] = times[managersWired];
        state.counters["firstPaint_ms"] = times[firstPaint];
        state.counters["bareWindowFirstPaint_ms"] = floor[floorFirstPaint];
        state.counters["firstPaintToBareWindow"] = times[firstPaint] / floor[floorFirstPaint];
        state.counters["contentReady_ms"] = contentReady;
        state.counters["contentReadyToBareWindow"] = contentReady / floor[floorFirstPaint];
    }
}

} // namespace

BENCHMARK(BM_StartUp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly();
