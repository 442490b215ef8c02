// Start-up of the real program: from launching the process to all managers created and to the
// main window's first paint (the splash is up then; its 0.7 s pacing comes after). Each
// iteration launches the program with private folders and reads its log until the line shows.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Seconds from the launch to the log line, or a negative number when it never came.
double secondsUntil(const QByteArray& line) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder :
         {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(folder),
                           home.filePath(QString::fromLatin1(folder).toLower()));
    QFile::setPermissions(home.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("com.corvanel.app.general.debug=true"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanel"));
    QByteArray output;
    double seconds = -1;
    while (program.waitForReadyRead(30000)) {
        output += program.readAll();
        if (output.contains(line)) {
            seconds = double(clock.nsecsElapsed()) / 1e9;
            break;
        }
    }
    program.kill();
    program.waitForFinished(10000);
    return seconds;
}

void measure(benchmark::State& state, const QByteArray& line) {
    for (auto _ : state) {
        const double seconds = secondsUntil(line);
        if (seconds < 0) {
            state.SkipWithError("the program never logged the line");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartUpToAllManagersCreated(benchmark::State& state) {
    measure(state, "[CorvanelApp] All managers created");
}

void BM_StartUpToMainWindowFirstPaint(benchmark::State& state) {
    measure(state, "[MainWindow] First paint");
}

} // namespace

BENCHMARK(BM_StartUpToAllManagersCreated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StartUpToMainWindowFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
