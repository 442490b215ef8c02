// OSC on loopback: the time from sending a datagram to the router's song trigger, one at a time
// and in a paced stream of 10,000 datagrams at 1,000 per second (the notes in turn); and bursts
// of 100, 1,000 and 10,000 datagrams for one note sent at once while the main thread is blocked
// 50 ms, read by the program (counted where the receive thread offers them to the fast path) and,
// in the same run, by liblo's oscdump; of a burst, the router sees the latest trigger of the note
// ("routed"), the others having been merged into it while they waited for the main thread.
#include "support/Percentile.h"
#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "triggers/NoteEffectTarget.h"
#include "triggers/OscTriggerSource.h"
#include "triggers/SongTriggerTarget.h"
#include "triggers/TriggerRouter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The far end of the router: every note goes the song-trigger way and is timed there.
class TimedVideoModel final : public SongTriggerTarget {
public:
    bool handleStopNote(int) override { return false; }
    void triggerNote(int) override { arrivals.push_back(SteadyClock::now()); }
    std::vector<SteadyClock::time_point> arrivals;
};

class NoEffects final : public NoteEffectTarget {
public:
    bool handleNoteOn(int, int) override { return false; }
};

QByteArray triggerDatagram(int note = 60) {
    // "/corvanel/trigger" ",i" note, padded as OSC requires.
    QByteArray datagram("/corvanel/trigger\0\0\0,i\0\0", 24);
    datagram.append(QByteArray("\0\0\0", 3)).append(char(note));
    return datagram;
}

quint16 freeLoopbackPort() {
    QUdpSocket probe;
    probe.setProxy(QNetworkProxy::NoProxy);
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// A router fed by an OSC source that listens on a free loopback port, with the settings kept
// in a temporary folder and the router's log lines formatted but not printed.
class OscRig {
public:
    OscRig() {
        previousHandler_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        router_.attach(source_);
        source_.setFastPathTrigger([this](int) {
            ++read;
            return false;
        });
        port = freeLoopbackPort();
        source_.setPort(port);
        source_.setEnabled(true);
        while (source_.serverState() != OscServer::State::listening(port))
            QCoreApplication::processEvents();
    }
    ~OscRig() {
        source_.setEnabled(false);
        qInstallMessageHandler(previousHandler_);
    }

    TimedVideoModel videoModel;
    quint16 port = 0;
    // Triggers the receive thread read.
    std::atomic<std::size_t> read = 0;

private:
    TemporaryDefaults settings_;
    QtMessageHandler previousHandler_;
    NoEffects effects_;
    RecordedEventLog eventLog_;
    OscTriggerSource source_{settings_.store, eventLog_};
    TriggerRouter router_{&videoModel, &effects_};
};

// Sends `count` trigger datagrams to the port as fast as the socket takes them.
void sendBurst(quint16 port, int count) {
    QUdpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    const QByteArray datagram = triggerDatagram();
    for (int i = 0; i < count; ++i)
        socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
}

// Runs the main thread's events until `expected` arrived or nothing new came for half a second.
void receiveUntilQuiet(const std::function<std::size_t()>& received, std::size_t expected) {
    QElapsedTimer quiet;
    quiet.start();
    QTimer wake;
    wake.start(20);
    std::size_t seen = received();
    while (seen < expected && quiet.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (received() != seen) {
            seen = received();
            quiet.restart();
        }
    }
}

// liblo's own receiver on the same burst: the lines it printed.
std::size_t oscdumpReceived(quint16 port, int count) {
    const QString oscdump = QStandardPaths::findExecutable("oscdump");
    if (oscdump.isEmpty())
        return 0;
    QProcess process;
    process.start(oscdump, {"-L", QString::number(port)});
    process.waitForStarted();
    QThread::msleep(300); // until it listens
    sendBurst(port, count);
    std::size_t lines = 0;
    QElapsedTimer quiet;
    quiet.start();
    while (lines < std::size_t(count) && quiet.elapsed() < 500) {
        if (process.waitForReadyRead(100)) {
            lines += std::size_t(process.readAll().count('\n'));
            quiet.restart();
        }
    }
    process.kill();
    process.waitForFinished();
    return lines;
}

double microseconds(SteadyClock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

} // namespace

static void BM_OscDatagramToRouterLatency(benchmark::State& state) {
    OscRig rig;
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy);
    const QByteArray datagram = triggerDatagram();
    std::vector<double> latencies;
    for (auto _ : state) {
        const std::size_t before = rig.videoModel.arrivals.size();
        const SteadyClock::time_point sent = SteadyClock::now();
        sender.writeDatagram(datagram, QHostAddress::LocalHost, rig.port);
        while (rig.videoModel.arrivals.size() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        latencies.push_back(microseconds(rig.videoModel.arrivals.back() - sent));
    }
    state.counters["p50_us"] = percentile(latencies, 0.5);
    state.counters["p99_us"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_OscDatagramToRouterLatency)->Unit(benchmark::kMicrosecond);

static void BM_OscPacedStreamOf10000(benchmark::State& state) {
    constexpr int count = 10000;
    constexpr auto interval = std::chrono::milliseconds(1);
    for (auto _ : state) {
        OscRig rig;
        std::vector<SteadyClock::time_point> sendTimes(count);
        std::thread sender([&] {
            QUdpSocket socket;
            socket.setProxy(QNetworkProxy::NoProxy);
            const SteadyClock::time_point start = SteadyClock::now();
            for (int i = 0; i < count; ++i) {
                const QByteArray datagram = triggerDatagram(i % 128);
                std::this_thread::sleep_until(start + i * interval);
                sendTimes[std::size_t(i)] = SteadyClock::now();
                socket.writeDatagram(datagram, QHostAddress::LocalHost, rig.port);
            }
        });
        // Receive until everything arrived, or for a second after the last send; the timer
        // wakes the waiting loop when datagrams were lost.
        QElapsedTimer timer;
        timer.start();
        QTimer wake;
        wake.start(100);
        while (rig.videoModel.arrivals.size() < std::size_t(count) && timer.elapsed() < 11000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sender.join();
        const std::size_t received = rig.videoModel.arrivals.size();
        std::vector<double> latencies;
        if (received == std::size_t(count))
            for (int i = 0; i < count; ++i)
                latencies.push_back(microseconds(rig.videoModel.arrivals[std::size_t(i)] -
                                                 sendTimes[std::size_t(i)]));
        state.counters["p90_us"] = percentile(latencies, 0.9);
        state.counters["max_us"] = percentile(latencies, 1.0);
        state.counters["received"] = double(received);
        state.counters["lost"] = double(count - int(received));
        state.counters["p50_us"] = percentile(latencies, 0.5);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
}
BENCHMARK(BM_OscPacedStreamOf10000)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_OscBurstWhileMainThreadBlocked(benchmark::State& state) {
    const int count = int(state.range(0));
    double received = 0, routed = 0, dumped = 0;
    for (auto _ : state) {
        OscRig rig;
        std::thread sender([&] { sendBurst(rig.port, count); });
        QThread::msleep(50); // the main thread is busy while the burst arrives
        sender.join();
        receiveUntilQuiet([&] { return rig.read.load(); }, std::size_t(count));
        QCoreApplication::processEvents();
        received += double(rig.read);
        routed += double(rig.videoModel.arrivals.size());
        dumped += double(oscdumpReceived(freeLoopbackPort(), count));
    }
    const double rounds = double(state.iterations());
    state.counters["received"] = received / rounds;
    state.counters["routed"] = routed / rounds;
    state.counters["lost_pct"] = 100.0 * (1.0 - received / rounds / count);
    state.counters["oscdump_lost_pct"] = 100.0 * (1.0 - dumped / rounds / count);
}
BENCHMARK(BM_OscBurstWhileMainThreadBlocked)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
