// Saving and loading a large show: 500 video songs, each with a choreography of 50 events and a
// saved effect state, through the model's save and load (atomic file write, bookmark look-up of
// every song, stale sweep), and the document's encoding and decoding alone. Reports the file
// size and the peak memory each operation adds.
//
// BM_LoadProjectWithALongName loads, in the whole application with its main window shown, a
// project whose one song has a name of 5 or 50 MB (an argument, in MB), and takes the main
// thread's processor time until the window has drawn itself again. "refused" is 1 when the
// project was not taken. Needs a display (run under Xvfb).
//
// BM_LoadShowInTheApp loads, in the whole application with its main window shown, projects of
// plain video songs (the sizes of showSizes), the files of the first 4,096 made and bookmarked.
// It reports the seconds until the setlist is in place (or the refusal logged), the memory taken
// on meanwhile, the main loop's longest stall, the main thread's processor time, and the OSC
// triggers sent meanwhile that reached the main thread (ShowLoadWatch). Needs a display (run
// under Xvfb).
#include "app/CorvanelApp.h"
#include "app/MainWindow.h"
#include "platform/FileDialogs.h"
#include "platform/UserDefaults.h"
#include "playback/ProjectFile.h"
#include "playback/VideoPlayerModel.h"
#include "support/PeakMemory.h"
#include "support/PlainSongs.h"
#include "support/ProcessorTime.h"
#include "support/ShowLoadWatch.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int songCount = 500;
constexpr int eventsPerSong = 50;

// Always answers with the same file.
class FixedFileDialogs final : public FileDialogs {
public:
    explicit FixedFileDialogs(QUrl url) : url_(std::move(url)) {}
    std::optional<QUrl> chooseFileToSave(const QString&, const QStringList&) override {
        return url_;
    }
    std::optional<QUrl> chooseFileToOpen(const QStringList&) override { return url_; }
    QList<QUrl> chooseFilesToOpen(const QStringList&) override { return {url_}; }
    std::optional<QUrl> chooseFolder(const QString&, const QString&) override { return url_; }

private:
    QUrl url_;
};

// Loads the project the panels answer with and runs the main loop until it is in place, or
// refused: the reading is done on a pool thread.
void loadAndWait(VideoPlayerModel& model) {
    model.loadProject(nullptr, nullptr);
    while (model.project().isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

EffectStateSnapshot effectState() {
    EffectStateSnapshot snapshot;
    for (int effect = 0; effect < 26; ++effect)
        snapshot.effects.append({QStringLiteral("effect%1").arg(effect),
                                 effect % 3 == 0,
                                 {{QStringLiteral("effect%1.amount").arg(effect), 0.25f},
                                  {QStringLiteral("effect%1.speed").arg(effect), 0.5f},
                                  {QStringLiteral("effect%1.mix").arg(effect), 0.75f}}});
    return snapshot;
}

Choreography choreography() {
    Choreography timeline;
    timeline.bpm = 124;
    for (int i = 0; i < eventsPerSong; ++i) {
        ChoreographyEvent event;
        event.effectID = QStringLiteral("colorWash");
        event.startTime = i * 2.0;
        event.duration = 1.5;
        event.label = QStringLiteral("Event %1").arg(i);
        event.parameterCurves = {
            {QStringLiteral("colorwash.hue"), {{0, 0.1f}, {0.33, 0.7f}, {0.66, 0.2f}, {1, 0.9f}}},
            {QStringLiteral("colorwash.intensity"), {{0, 0}, {1, 1}}}};
        timeline.events.append(event);
    }
    return timeline;
}

// A model whose setlist is the large show, its video files made and bookmarked.
struct Show {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    VideoPlayerModel model{defaults};
    QString projectPath = dir.filePath(QStringLiteral("Show.json"));

    Show() {
        // One diagnostic line per song on every load: measured without the console's cost.
        QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.playback.info=false"));
        model.setFileDialogs(std::make_unique<FixedFileDialogs>(QUrl::fromLocalFile(projectPath)));
        const Choreography timeline = choreography();
        const EffectStateSnapshot state = effectState();
        for (int i = 0; i < songCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("clip %1.mp4").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("video");
            file.close();
            model.editor().addVideoSongs(QUrl::fromLocalFile(path), i % 128, i % 2 == 0);
        }
        QList<Song> songs = model.setlist().songs();
        for (Song& song : songs) {
            song.choreography = timeline;
            song.effectState = state;
        }
        model.setlist().setSongs(songs);
    }
};

template <class Operation> void measure(benchmark::State& state, Show& show, Operation operation) {
    double peakAdded = 0;
    for (auto _ : state) {
        const PeakMemoryWatch memory;
        operation();
        peakAdded = std::max(peakAdded, memory.addedMegabytes());
    }
    state.counters["peakMemoryMB"] = peakAdded;
    state.counters["fileMB"] = double(QFile(show.projectPath).size()) / (1024 * 1024);
    state.counters["songs"] = double(show.model.setlist().songs().size());
}

void BM_SaveLargeProject(benchmark::State& state) {
    Show show;
    measure(state, show, [&] { show.model.saveProject(nullptr, nullptr); });
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadLargeProject(benchmark::State& state) {
    Show show;
    show.model.saveProject(nullptr, nullptr);
    measure(state, show, [&] { loadAndWait(show.model); });
}
BENCHMARK(BM_LoadLargeProject)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

namespace {

void BM_EncodeLargeProject(benchmark::State& state) {
    Show show;
    ProjectFile project;
    project.songs = show.model.setlist().songs();
    for (auto _ : state)
        benchmark::DoNotOptimize(project.encode());
}
BENCHMARK(BM_EncodeLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeLargeProject(benchmark::State& state) {
    Show show;
    ProjectFile project;
    project.songs = show.model.setlist().songs();
    const QByteArray bytes = project.encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectFile::decode(bytes));
}
BENCHMARK(BM_DecodeLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

void BM_LoadProjectWithALongName(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Long.json"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"version": 4, "songs": [{"id": "6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9",)"
                   R"( "note": 60, "generatorType": "plasma", "name": ")" +
                   QByteArray(state.range(0) * 1024 * 1024, 'n') + R"("}]})");
    }
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    CorvanelApp app(defaults);
    app.showMainWindow();
    while (!app.hasRunWiring())
        QCoreApplication::processEvents();
    app.videoModel().setFileDialogs(std::make_unique<FixedFileDialogs>(QUrl::fromLocalFile(path)));
    double seconds = 0;
    for (auto _ : state) {
        const double before = processorSeconds(RUSAGE_THREAD);
        loadAndWait(app.videoModel());
        QCoreApplication::processEvents();
        app.mainWindow()->grab();
        seconds += processorSeconds(RUSAGE_THREAD) - before;
        app.videoModel().setlist().setSongs({});
    }
    state.counters["mainThread_s"] =
        benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["refused"] = app.videoModel().project().loadedProjectName() ? 0 : 1;
}
BENCHMARK(BM_LoadProjectWithALongName)
    ->ArgName("MB")
    ->Arg(5)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

namespace {

void BM_LoadShowInTheApp(benchmark::State& state) {
    QTemporaryDir dir;
    const int count = int(state.range(0));
    ProjectFile project;
    project.songs = plainVideoSongs(count, QDir(dir.filePath(QStringLiteral("videos"))),
                                    std::min(count, 4096));
    const QString path = dir.filePath(QStringLiteral("Show.json"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(project.encode());
    }
    ShownApp shown(dir.path());
    ShowLoadWatch watch(shown.app.oscTriggerSource());
    VideoPlayerModel& model = shown.app.videoModel();
    model.setFileDialogs(std::make_unique<FixedFileDialogs>(QUrl::fromLocalFile(path)));
    // The show was made on this machine: the settings hold the bookmarks of its files.
    for (const Song& song : project.songs)
        model.access().bookmarkVideo(song.id, song.url);
    shown.defaults.flush();
    for (auto _ : state) {
        model.setlist().setSongs({});
        model.eventLog().clearLogHistory();
        watch.run(
            state, [&] { model.loadProject(nullptr, nullptr); },
            [&] {
                if (model.project().loadedProjectName())
                    return true;
                for (const LogEntry& entry : model.eventLog().logHistory())
                    if (entry.message.startsWith(QLatin1String("ERROR: Could not load project")))
                        return true;
                return false;
            });
    }
    state.counters["songs"] = double(model.setlist().songs().size());
    state.counters["fileMB"] = double(QFile(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_LoadShowInTheApp)->Apply(showSizes);

} // namespace
