#include "ProgramProcess.h"
#include "ShowWithClip.h"

#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "support/WaitUntil.h"
#include "triggers/OscDatagram.h"
#include "triggers/OscTestPorts.h"
#include "triggers/OscTriggerSource.h"

#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray oscTrigger(int note) {
    return OscDatagram().string("/corvanel/trigger").string(",i").int32(note).toByteArray();
}

// Sends OSC triggers to a port on 127.0.0.1 from a thread of its own, as fast as a flood comes.
class OscFlood {
public:
    explicit OscFlood(quint16 port) : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        address_.sin_family = AF_INET;
        address_.sin_port = htons(port);
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~OscFlood() {
        stop();
        ::close(socket_);
    }

    void send(const QByteArray& datagram) {
        ::sendto(socket_, datagram.constData(), size_t(datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
    }

    // `count` triggers over about `seconds`, the notes in turn, then the last note; or, without a
    // count, until stopped.
    void start(const std::vector<int>& notes, std::optional<int> count, double seconds,
               int lastNote = 0) {
        thread_ = std::thread([this, notes, count, seconds, lastNote] {
            std::vector<QByteArray> datagrams;
            for (const int note : notes)
                datagrams.push_back(oscTrigger(note));
            const auto begin = std::chrono::steady_clock::now();
            const auto interval = std::chrono::duration<double>(seconds / count.value_or(100'000));
            for (int i = 0; !isStopping_ && (!count || i < *count - 1); ++i) {
                if (i % 100 == 0)
                    std::this_thread::sleep_until(
                        begin + std::chrono::duration_cast<std::chrono::nanoseconds>(i * interval));
                send(datagrams[size_t(i) % datagrams.size()]);
            }
            if (count)
                send(oscTrigger(lastNote));
            isDone_ = true;
        });
    }
    bool isDone() const { return isDone_; }
    void stop() {
        isStopping_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    int socket_;
    sockaddr_in address_{};
    std::thread thread_;
    std::atomic<bool> isStopping_ = false;
    std::atomic<bool> isDone_ = false;
};

} // namespace

TEST(OscFloodTest, AHundredThousandTriggersLeaveTheMainThreadFreeAndPlayTheLastOne) {
    const quint16 port = freeUdpPort();
    ShowWithClip show([port](UserDefaults& store) {
        store.setBool(QStringLiteral("oscEnabled"), true);
        store.setInteger(QStringLiteral("oscPort"), port);
    });
    VideoPlayerModel& model = show.model();
    // Sixteen more clips: each trigger switches songs, as on stage.
    std::vector<int> songNotes{ShowWithClip::clipNote};
    for (int note = 48; note < 64; ++note) {
        songNotes.push_back(note);
        model.editor().addVideoSongs(
            QUrl::fromLocalFile(show.clips.make(ClipMaker::Spec().seconds(2))), note, true);
    }
    ASSERT_EVENTUALLY_EQ(show.app.oscTriggerSource().serverState(),
                         OscServer::State::listening(port), 5000);

    // Each trigger costs the main thread 35 ms more, as a song switch on a loaded stage machine
    // does: a turn's later triggers wait past the deadline and are dropped.
    const auto slowSwitch = show.app.oscTriggerSource().eventPublisher().subscribe(
        [](const TriggerEvent&) { QThread::msleep(35); });
    OscFlood flood(port);
    flood.start(songNotes, 100'000, 1.0, /*lastNote=*/60);
    ASSERT_TRUE(waitUntil([&] { return flood.isDone(); }, 30000));

    // Played one by one, the triggers would hold the main thread for an hour.
    bool hasAnswered = false;
    QMetaObject::invokeMethod(
        qApp, [&] { hasAnswered = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return hasAnswered; })) << "the main thread is held";
    const auto playing = [&] {
        const std::optional<Song>& current = model.state().currentSong();
        return current ? current->note : -1;
    };
    EXPECT_TRUE(waitUntil([&] { return playing() == 60; })) << "playing note " << playing();
    QStringList dropLines;
    for (const LogEntry& entry : model.eventLog().logHistory())
        if (entry.message.contains(QStringLiteral("triggers are coming faster")))
            dropLines << entry.message;
    EXPECT_EQ(dropLines, QStringList{"ERROR: OSC triggers are coming faster than they can be "
                                     "played: those that wait longer than 0.25 s are dropped"})
        << dropLines.join('\n').toStdString();
}

// The program as it runs on stage, in a process of its own with its own settings, its OSC input
// on: a quit signal in the middle of a flood ends it, cleanly.
TEST(OscFloodTest, SigtermDuringAFloodEndsTheProgramCleanly) {
    const quint16 port = freeUdpPort();
    ProgramProcess program;
    program.writeSettings([port](UserDefaults& settings) {
        settings.setBool(QStringLiteral("oscEnabled"), true);
        settings.setInteger(QStringLiteral("oscPort"), port);
    });
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitForOutput("[CorvanelApp] Managers wired", 60000))
        << program.output().constData();

    OscFlood flood(port);
    flood.start({60, 61, 62}, std::nullopt, 1.0);
    QThread::msleep(500);
    const bool hasEnded = program.signalAndWaitForEnd(SIGTERM, 15000);
    flood.stop();
    EXPECT_TRUE(hasEnded) << "still running 15 s after SIGTERM";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.output().contains("Received SIGTERM: quitting"))
        << program.output().constData();
}
