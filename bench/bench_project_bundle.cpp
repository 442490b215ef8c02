// A bundle of three 200 MB videos, exported and imported through the bundle manager on its worker
// thread, against `bsdtar` storing and unpacking the same files in the same run. The export makes
// sure its archive is on the disk before it says it is done: the tool's archive is synced to the
// disk too (`sync FILE`) within its time, like for like. While the manager works, a 1 ms timer on
// the main thread measures the longest stall of the main loop. Reports MB/s of each and the
// longest stall in milliseconds.
//
// BM_ImportShowInTheApp imports, in the whole application with its main window shown, bundles of
// plain video songs (the sizes of showSizes) with the (tiny) videos of the first 4,096. It reports
// the seconds until the import ended, the memory taken on meanwhile, the main loop's longest
// stall, the main thread's processor time, and the OSC triggers sent meanwhile that reached the
// main thread (ShowLoadWatch). Needs a display.
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "playback/ProjectFile.h"
#include "services/BundleArchiveWriter.h"
#include "services/BundleEntry.h"
#include "services/BundleLayout.h"
#include "services/BundleManifest.h"
#include "services/ProjectBundleManager.h"
#include "support/MainLoopStalls.h"
#include "support/PlainSongs.h"
#include "support/ShowLoadWatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 videoBytes = 200LL * 1024 * 1024;
constexpr int videoCount = 3;

double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

void runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), tool.readAllStandardError().constData());
}

void BM_BundleExportAndImport(benchmark::State& state) {
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("videos"));
    UserDefaults defaults(work.filePath(QStringLiteral("defaults.json")));
    VideoPlayerModel model(defaults);
    QList<Song> songs;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < videoCount; ++i) {
        const QString path = work.filePath(QStringLiteral("videos/clip%1.mp4").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (qint64 done = 0; done < videoBytes; done += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
        Song song;
        song.url = QUrl::fromLocalFile(path);
        songs << song;
    }
    model.setlist().setSongs(songs);
    ProjectBundleManager manager({model, nullptr, nullptr, nullptr, work.filePath("generators")});
    const double megabytes = double(videoBytes * videoCount) / 1e6;

    for (auto _ : state) {
        const QString bundle = work.filePath(QStringLiteral("Show.corvanel"));
        QFile::remove(bundle);
        QElapsedTimer timer;
        timer.start();
        manager.exportBundle(bundle, false);
        const double exportStall = runMeasuringStalls(manager, &ProjectBundleManager::busyChanged);
        const double exportSeconds = seconds(timer);

        timer.restart();
        runTool(
            QStringLiteral("bsdtar"),
            {"--format", "zip", "--options", "zip:compression=store", "-cf", "tool.zip", "videos"},
            work.path());
        runTool(QStringLiteral("sync"), {"tool.zip"}, work.path());
        const double toolExportSeconds = seconds(timer);

        const QString target = work.filePath(QStringLiteral("imported"));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        timer.restart();
        manager.importBundle(bundle, target);
        const double importStall = runMeasuringStalls(manager, &ProjectBundleManager::busyChanged);
        const double importSeconds = seconds(timer);

        const QString toolTarget = work.filePath(QStringLiteral("tool-imported"));
        QDir(toolTarget).removeRecursively();
        QDir().mkpath(toolTarget);
        timer.restart();
        runTool(QStringLiteral("bsdtar"),
                {"-xf", work.filePath(QStringLiteral("Show.corvanel")), "-C", toolTarget},
                work.path());
        const double toolImportSeconds = seconds(timer);

        state.counters["export_MBps"] = megabytes / exportSeconds;
        state.counters["bsdtar_zip_store_MBps"] = megabytes / toolExportSeconds;
        state.counters["import_MBps"] = megabytes / importSeconds;
        state.counters["bsdtar_x_MBps"] = megabytes / toolImportSeconds;
        state.counters["export_longest_stall_ms"] = exportStall;
        state.counters["import_longest_stall_ms"] = importStall;
    }
}
BENCHMARK(BM_BundleExportAndImport)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

namespace {

void BM_ImportShowInTheApp(benchmark::State& state) {
    QTemporaryDir work;
    const int count = int(state.range(0));
    const QDir videos(work.filePath(BundleLayout::videosFolder));
    ProjectFile project;
    project.songs = plainVideoSongs(count, videos, std::min(count, 4096), true);
    BundleManifest manifest;
    manifest.createdAt = QDateTime::currentDateTimeUtc();
    manifest.songCount = count;
    manifest.videoCount = count;
    QList<BundleEntry> entries{BundleEntry::text(BundleLayout::manifestFile, manifest.encode()),
                               BundleEntry::text(BundleLayout::projectFile, project.encode()),
                               BundleEntry::folder(BundleLayout::videosFolder)};
    for (const QString& name : videos.entryList(QDir::Files))
        entries.append({BundleEntry::Kind::file, BundleLayout::videosFolder + '/' + name,
                        videos.filePath(name), {}, false, true, name});
    const QString bundle = work.filePath(QStringLiteral("Show.corvanel"));
    BundleArchiveWriter::write(bundle, entries, std::atomic<bool>(false),
                               [](const BundleProgress&) {});

    ShownApp shown(work.path());
    ShowLoadWatch watch(shown.app.oscTriggerSource());
    ProjectBundleManager& manager = shown.app.bundleManager();
    for (auto _ : state) {
        const QString target = work.filePath(QStringLiteral("imported"));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        watch.run(
            state, [&] { manager.importBundle(bundle, target); },
            [&] { return !manager.isBusy(); });
    }
    state.counters["songs"] = double(shown.app.videoModel().setlist().songs().size());
    state.counters["bundleMB"] = double(QFile(bundle).size()) / (1024 * 1024);
}
BENCHMARK(BM_ImportShowInTheApp)->Apply(showSizes);

} // namespace
