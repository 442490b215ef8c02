#pragma once

#include "EventLoopFor.h"
#include "PeakMemory.h"
#include "ProcessorTime.h"
#include "app/CorvanelApp.h"
#include "platform/HostClock.h"
#include "platform/UserDefaults.h"
#include "triggers/OscTriggerSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// The whole application over a settings file in `folder`, its main window shown and its inputs
// open. Its diagnostic lines (one a song while a show is read) are formatted as in the program,
// not printed.
struct ShownApp {
    explicit ShownApp(const QString& folder)
        : previousHandler(qInstallMessageHandler(
              [](QtMsgType, const QMessageLogContext&, const QString&) {})),
          defaults(QDir(folder).filePath(QStringLiteral("defaults.json"))), app(defaults) {
        app.showMainWindow();
        while (!app.hasRunWiring())
            QCoreApplication::processEvents();
    }
    ~ShownApp() { qInstallMessageHandler(previousHandler); }

    // Installed first, so that the application's own start is not printed either.
    QtMessageHandler previousHandler;
    UserDefaults defaults;
    CorvanelApp app;
};

// What the performer feels while a show is read into the running application: a 1 ms timer on
// the main thread gives the longest stall of its loop, the main thread's processor time is
// taken too (the machine's load sways it less), and an OSC trigger is sent every 20 ms, each for
// a note of its own (so that none is merged into another while it waits), counting how many
// reached the main thread and how late the latest of them came. The watch lasts from the start
// of the reading until it is done, and three quarters of a second more: the windows show the new
// setlist, and the settings store writes what changed.
class ShowLoadWatch {
public:
    // The OSC input listens on a free loopback port from now on. The application's start (its
    // splash and first paints) is let pass first: it is not what is measured.
    explicit ShowLoadWatch(OscTriggerSource& osc) : osc_(osc) {
        runEventLoopFor(2);
        QUdpSocket probe;
        probe.setProxy(QNetworkProxy::NoProxy);
        probe.bind(QHostAddress::LocalHost, 0);
        port_ = probe.localPort();
        probe.close();
        osc_.setPort(port_);
        osc_.setEnabled(true);
        while (osc_.serverState() != OscServer::State::listening(port_))
            QCoreApplication::processEvents();
        subscription_ = osc_.eventPublisher().subscribe([this](const TriggerEvent& event) {
            ++received_;
            latest_ = std::max(latest_, HostClock::seconds() - event.arrivalTime);
        });
    }

    // Runs `start`, then the main loop until `isDone()`, and puts the figures into the state's
    // counters: the seconds until done, the memory the process took on meanwhile, the longest
    // stall, and the OSC triggers sent, received and the latest one's delay.
    void run(benchmark::State& state, const std::function<void()>& start,
             const std::function<bool()>& isDone) {
        received_ = 0;
        latest_ = 0;
        int sent = 0;
        double longestStall = 0;
        QElapsedTimer sinceTick;
        QElapsedTimer whole;
        double doneAt = -1;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
            if (doneAt < 0 && isDone())
                doneAt = whole.nsecsElapsed() / 1e9;
            if (doneAt >= 0 && whole.nsecsElapsed() / 1e9 > doneAt + 0.75)
                loop.quit();
        });
        // Sent from a thread of its own, so that the sending goes on while the main loop stalls.
        std::atomic<bool> sending = true;
        std::thread sender([&] {
            QUdpSocket socket;
            socket.setProxy(QNetworkProxy::NoProxy);
            while (sending) {
                socket.writeDatagram(triggerDatagram(100 + sent % 20), QHostAddress::LocalHost,
                                     port_);
                ++sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const PeakMemoryWatch memory;
        const double processorBefore = processorSeconds(RUSAGE_THREAD);
        whole.start();
        sinceTick.start();
        tick.start();
        start();
        loop.exec();
        const double mainThreadSeconds = processorSeconds(RUSAGE_THREAD) - processorBefore;
        sending = false;
        sender.join();
        // Triggers still on their way when the watch ended are waited for a moment.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.counters["load_s"] = doneAt;
        state.counters["peakMemoryMB"] = memory.addedMegabytes();
        state.counters["longest_stall_ms"] = longestStall;
        state.counters["main_cpu_ms"] = mainThreadSeconds * 1000;
        state.counters["osc_sent"] = sent;
        state.counters["osc_received"] = received_;
        state.counters["osc_latest_ms"] = latest_ * 1000;
    }

private:
    // "/corvanel/trigger" ",i" note, padded as OSC requires.
    static QByteArray triggerDatagram(int note) {
        QByteArray datagram("/corvanel/trigger\0\0\0,i\0\0", 24);
        return datagram.append(QByteArray("\0\0\0", 3)).append(char(note));
    }

    OscTriggerSource& osc_;
    quint16 port_ = 0;
    TriggerEventPublisher::Subscription subscription_;
    int received_ = 0;
    double latest_ = 0;
};

// The shows measured, one run each: none (the floor: what the program's own paints cost meanwhile
// on this machine), 100 songs (a show), 4,096 (the most a project holds) and 100,000 (refused).
inline void showSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("songs")
        ->Arg(0)
        ->Arg(100)
        ->Arg(4096)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}
