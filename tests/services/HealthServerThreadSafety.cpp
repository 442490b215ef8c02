#include "services/HealthServer.h"

#include "HttpTestClient.h"
#include "TcpTestPorts.h"
#include "playback/VideoPlayerModel.h"
#include "platform/HostClock.h"
#include "services/PlaybackRemoteControl.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Whether the bytes are one whole answer: a status line, a head, and a body of the length the
// head tells.
bool isWholeAnswer(const QByteArray& answer) {
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const qsizetype length = answer.indexOf("\r\nContent-Length: ");
    if (!answer.startsWith("HTTP/1.1 ") || headEnd < 0 || length < 0 || length > headEnd)
        return false;
    const QByteArray lengthLine = answer.sliced(length + 18);
    return answer.size() - headEnd - 4 == lengthLine.first(lengthLine.indexOf("\r\n")).toLongLong();
}

} // namespace

// Dashboards poll the status and the page and press the controls from threads of their own while
// the main thread edits the setlist, and at last stops the server with requests under way: every
// answer given before the stop is whole, nothing is touched from two threads at once, and Qt
// finds no object used from a thread it does not belong to.
TEST(HealthServerThreadSafety, DashboardsPollAndControlWhileTheShowChangesAndTheServerStops) {
    LogCapture log;
    TemporaryDefaults defaults;
    // The machine's sound devices play no part.
    VideoPlayerModel model(defaults.store,
                           {&HostClock::shared(), {}, std::make_shared<FakeAudioOutputDeviceList>()});
    RemoteLinks links;
    links.videoModel = &model;
    PlaybackRemoteControl control(links);
    HealthServer server(defaults.store, control);
    server.setPort(freeTcpPort());
    server.setIsEnabled(true);
    ASSERT_EQ(server.state().kind, HealthServer::State::Kind::listening);
    const quint16 port = server.port();
    const QByteArray query = "?token=" + server.dashboardUrl().toLatin1().split('=').last();
    QList<Song> songs;
    for (int note = 0; note < 200; ++note) {
        Song song;
        song.name = QStringLiteral("Song %1").arg(note);
        song.note = note;
        song.generatorType = GeneratorType::plasma;
        songs.append(song);
    }
    model.setlist().setSongs(songs);

    std::atomic<bool> isStopping = false;
    std::atomic<int> wholeAnswers = 0;
    std::atomic<int> brokenAnswers = 0;
    std::vector<std::thread> dashboards;
    for (const QByteArray& target :
         {QByteArray("/api/health"), QByteArray("/"), QByteArray("/api/mute"),
          QByteArray("/api/arm/3"), QByteArray("/api/trigger/300")})
        dashboards.emplace_back([&, target] {
            while (!isStopping) {
                const QByteArray answer = HttpTestClient::blockingExchange(
                    port, "GET " + target + query + " HTTP/1.1\r\n\r\n");
                if (isWholeAnswer(answer))
                    ++wholeAnswers;
                else if (!isStopping)
                    ++brokenAnswers;
            }
        });
    QElapsedTimer showTime;
    showTime.start();
    for (int change = 0; showTime.elapsed() < 3000; ++change) {
        model.setlist().update(songs.at(change % songs.size()).id,
                               [change](Song& song) { song.name = QString::number(change); });
        waitUntil([] { return false; }, 5);
    }
    isStopping = true;
    server.setIsEnabled(false);
    for (std::thread& dashboard : dashboards)
        dashboard.join();
    EXPECT_GT(wholeAnswers, 20);
    EXPECT_EQ(brokenAnswers, 0);
    for (const LogCapture::Line& line : log.lines())
        EXPECT_FALSE(line.type == QtWarningMsg && line.message.contains(u"thread"))
            << line.message.toStdString();
}
