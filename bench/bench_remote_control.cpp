// The remote-control server on loopback: requests per second of the status document with 0, 100
// and 1,000 songs in the setlist; what the status document costs the main thread, once per change
// and while dashboards poll it; and how long a phone waits for the answer to a song trigger
// while a clip plays (p50 and p99, from connecting to the server's close). The phone is a
// thread with plain blocking sockets, one connection a request as the server allows.
#include "playback/VideoPlayerModel.h"
#include "services/HealthServer.h"
#include "services/PlaybackRemoteControl.h"
#include "support/EventLoopFor.h"
#include "support/Percentile.h"
#include "support/ProcessorTime.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The program's remote control over a video player model, listening on a free port.
struct RemoteRig {
    RemoteRig() {
        QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.*=false"));
        QTcpServer probe;
        probe.listen(QHostAddress::AnyIPv4, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        server.setPort(port);
        server.setIsEnabled(true);
        token = QUrlQuery(QUrl(server.dashboardUrl()))
                    .queryItemValue(QStringLiteral("token"))
                    .toStdString();
    }
    ~RemoteRig() { server.setIsEnabled(false); }

    RemoteLinks modelLinks() {
        RemoteLinks links;
        links.videoModel = &model;
        return links;
    }
    bool isListening() const { return server.state().kind == HealthServer::State::Kind::listening; }
    std::string request(const std::string& path) const {
        return "GET " + path + "?token=" + token + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    TemporaryDefaults settings;
    VideoPlayerModel model{settings.store};
    PlaybackRemoteControl control{modelLinks()};
    HealthServer server{settings.store, control};
    std::string token;
};

// One request on a new connection, read until the server closes; false when it failed.
bool exchange(quint16 port, const std::string& request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::send(socket, request.data(), request.size(), 0) == ssize_t(request.size());
    char buffer[16384];
    ssize_t received = 0;
    bool hasAnswer = false;
    while (ok && (received = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        hasAnswer = true;
    ::close(socket);
    return ok && received == 0 && hasAnswer;
}

// Sends the requests one after another from a thread of their own, pausing between them, while
// the main thread's event loop serves them; gives each exchange's time in microseconds.
std::vector<double> timedExchanges(quint16 port, const std::vector<std::string>& requests,
                                   std::chrono::milliseconds pause) {
    std::vector<double> times;
    QEventLoop loop;
    std::thread phone([&] {
        for (const std::string& request : requests) {
            const SteadyClock::time_point sent = SteadyClock::now();
            if (!exchange(port, request))
                break;
            times.push_back(
                std::chrono::duration<double, std::micro>(SteadyClock::now() - sent).count());
            std::this_thread::sleep_for(pause);
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    phone.join();
    return times;
}

QString clipPath(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".mp4"));
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=rate=30:size=1920x1080",
                       "-frames:v", "90", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                       "yuv420p", path});
    return path;
}

void runEventsUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
}

// A setlist of that many generator songs, for the status document's benchmarks.
void addSongs(VideoPlayerModel& model, qint64 count) {
    QList<Song> songs;
    for (qint64 i = 0; i < count; ++i) {
        Song song;
        song.name = QStringLiteral("Song number %1 of the long set").arg(i);
        song.note = int(i % 128);
        song.generatorType = GeneratorType::plasma;
        songs.append(song);
    }
    model.setlist().setSongs(songs);
}

} // namespace

// What one change of the show costs in the status document: a song is armed, the status is
// gathered anew (on the main thread) and the document that tells it is written (on the server's
// thread).
static void BM_StatusDocumentAfterAChange(benchmark::State& state) {
    RemoteRig rig;
    addSongs(rig.model, state.range(0));
    const QList<Song>& songs = rig.model.setlist().songs();
    qsizetype next = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        rig.model.arming().armSong(songs.at(next++ % songs.size()).id);
        rig.control.gatherStatus();
        bytes = rig.control.statusJson().value_or(QByteArray()).size();
    }
    state.counters["document_bytes"] = double(bytes);
}
BENCHMARK(BM_StatusDocumentAfterAChange)
    ->ArgName("songs")
    ->Arg(100)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// Dashboards poll the status document (each once a second, three times as often as the page
// does) while the show changes once a second (the next song is armed): the main thread's
// processor time per second, which must not grow with the number of dashboards.
static void BM_MainThreadWhileDashboardsPoll(benchmark::State& state) {
    constexpr double seconds = 6;
    RemoteRig rig;
    addSongs(rig.model, state.range(0));
    runEventsUntil([&] { return rig.isListening(); });
    const int clients = int(state.range(1));
    const QList<Song>& songs = rig.model.setlist().songs();
    qsizetype next = 0;
    QTimer change;
    QObject::connect(&change, &QTimer::timeout,
                     [&] { rig.model.arming().armSong(songs.at(next++ % songs.size()).id); });
    for (auto _ : state) {
        std::atomic<bool> isPolling = true;
        std::atomic<int> answered = 0;
        std::vector<std::thread> dashboards;
        const std::string request = rig.request("/api/health");
        const quint16 port = rig.server.port();
        for (int client = 0; client < clients; ++client)
            dashboards.emplace_back([&, client] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1000 * client / clients));
                while (isPolling) {
                    const SteadyClock::time_point due =
                        SteadyClock::now() + std::chrono::seconds(1);
                    answered += exchange(port, request) ? 1 : 0;
                    std::this_thread::sleep_until(due);
                }
            });
        change.start(1000);
        const double before = processorSeconds(RUSAGE_THREAD);
        runEventLoopFor(seconds);
        const double mainSeconds = processorSeconds(RUSAGE_THREAD) - before;
        change.stop();
        isPolling = false;
        QEventLoop loop;
        std::thread joiner([&] {
            for (std::thread& dashboard : dashboards)
                dashboard.join();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        joiner.join();
        state.counters["main_ms_per_s"] = mainSeconds * 1000 / seconds;
        state.counters["answered"] = answered.load();
    }
}
BENCHMARK(BM_MainThreadWhileDashboardsPoll)
    ->ArgNames({"songs", "clients"})
    ->ArgsProduct({{100, 2000, 20000}, {1, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

static void BM_HealthRequestsPerSecond(benchmark::State& state) {
    constexpr int requestCount = 1000;
    RemoteRig rig;
    for (int song = 0; song < state.range(0); ++song)
        rig.model.editor().addGeneratorSong(GeneratorType::plasma, song % 128, false);
    runEventsUntil([&] { return rig.isListening(); });
    const std::vector<std::string> requests(requestCount, rig.request("/api/health"));
    for (auto _ : state) {
        const SteadyClock::time_point start = SteadyClock::now();
        const std::vector<double> times =
            timedExchanges(rig.server.port(), requests, std::chrono::milliseconds(0));
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.counters["requests_per_s"] = double(times.size()) / seconds;
        state.counters["p50_us"] = percentile(times, 0.5);
        state.counters["p99_us"] = percentile(times, 0.99);
        state.counters["answered"] = double(times.size());
    }
}
BENCHMARK(BM_HealthRequestsPerSecond)
    ->ArgName("songs")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Two 1080p clips take turns: each trigger cuts or crossfades to the other while it plays.
static void BM_TriggerWhileAClipPlays(benchmark::State& state) {
    constexpr int triggerCount = 200;
    QTemporaryDir folder;
    RemoteRig rig;
    rig.model.editor().addVideoSongs(QUrl::fromLocalFile(clipPath(folder, "first")), 60, true);
    rig.model.editor().addVideoSongs(QUrl::fromLocalFile(clipPath(folder, "second")), 61, true);
    runEventsUntil([&] { return rig.isListening(); });
    rig.model.triggerNote(60);
    runEventsUntil([&] { return rig.model.state().isPlaying(); });
    std::vector<std::string> requests;
    for (int i = 0; i < triggerCount; ++i)
        requests.push_back(rig.request(i % 2 == 0 ? "/api/trigger/61" : "/api/trigger/60"));
    for (auto _ : state) {
        const std::vector<double> times =
            timedExchanges(rig.server.port(), requests, std::chrono::milliseconds(50));
        state.counters["p50_us"] = percentile(times, 0.5);
        state.counters["p99_us"] = percentile(times, 0.99);
        state.counters["answered"] = double(times.size());
    }
}
BENCHMARK(BM_TriggerWhileAClipPlays)->Iterations(1)->Unit(benchmark::kMillisecond);
