/*
 * Tests sharing output frames as a PipeWire node: how rows are packed, what happens with no
 * daemon, a full trip to a consumer, and the stored settings. The manager shares only once it is
 * enabled and then started, and its node carries the server name. Whether anyone is connected is
 * learned by polling, so the tests call pollClients before they expect a change in hasClients.
 */
#include "platform/FrameShare.h"
#include "output/SyphonOutputManager.h"
#include "platform/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/PipeWireConsumer.h"
#include "support/PipeWireDaemon.h"
#include "support/RecordedEventLog.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Publishes a frame of one colour every 20 ms while it lives.
class FramePump {
public:
    // The lambda keeps a reference to the manager and a pointer to this pump, so the manager has
    // to outlive the pump.
    FramePump(SyphonOutputManager& manager, QSize size, QColor color)
        : frame_(size, QImage::Format_RGB32) {
        frame_.fill(color);
        QObject::connect(&timer_, &QTimer::timeout, [&manager, this] {
            // The server is fetched anew on each tick, because a rename makes the node again and
            // switching off leaves none; a pointer kept from earlier could be stale.
            if (auto server = manager.currentServer())
                server->publish(frame_.constBits(), frame_.size(), frame_.bytesPerLine(), false);
        });
        timer_.start(20);
    }

private:
    QImage frame_;
    // Declared after the frame, so it is destroyed first and no tick can read a frame that is
    // gone.
    QTimer timer_;
};

} // namespace

TEST(FrameShareTest, RowsArePackedTopRowFirst) {
    // Three rows of two pixels, 4 bytes each, with padding at the end of each source row.
    const uchar source[] = {1, 1, 1, 1, 1, 1, 1, 1, 0xEE, 0xEE, //
                            2, 2, 2, 2, 2, 2, 2, 2, 0xEE, 0xEE, //
                            3, 3, 3, 3, 3, 3, 3, 3, 0xEE, 0xEE};
    for (const bool isBottomUp : {false, true}) {
        uchar target[24] = {};
        // Source rows start 10 bytes apart but only 8 bytes of each are wanted, so no 0xEE padding
        // may reach the target, whose rows follow each other without gaps.
        FrameShare::packRows(target, 8, source, 10, 8, 3, isBottomUp);
        for (int row = 0; row < 3; ++row) {
            // Bottom-up input is flipped: target row 0 takes the source's last row, value 3, and
            // row 2 takes value 1.
            const uchar expected = uchar(isBottomUp ? 3 - row : row + 1);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(target[row * 8 + i], expected) << row << "/" << i;
        }
    }
}

TEST(FrameShareTest, WithoutADaemonNothingIsSharedAndItIsSaidOnce) {
    QTemporaryDir empty;
    // An empty runtime directory holds no daemon socket, so connecting fails even on a machine
    // where PipeWire is running.
    qputenv("PIPEWIRE_RUNTIME_DIR", empty.path().toUtf8());
    LogCapture log;
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    RecordedEventLog eventLog;
    SyphonOutputManager manager(defaults, eventLog);
    manager.setIsEnabled(true);
    manager.startServer();
    manager.startServer();
    EXPECT_FALSE(manager.isServerRunning());
    EXPECT_EQ(manager.currentServer(), nullptr);
    manager.pollClients();
    EXPECT_FALSE(manager.hasClients());
    // Two starts leave one line in the log but two in the event log.
    EXPECT_EQ(log.count(QStringLiteral("Frame sharing unavailable")), 1);
    // The performer is told each time sharing is tried, as an error.
    ASSERT_EQ(eventLog.lines.size(), 2u);
    EXPECT_TRUE(eventLog.lines.front().isError);
    EXPECT_TRUE(manager.hasSharingFailed());
}

TEST(FrameShareTest, ASharedOutputReachesAConsumer) {
    PipeWireDaemon daemon;
    if (!daemon.isRunning())
        GTEST_SKIP() << "PipeWire is not available here";
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    RecordedEventLog eventLog;
    SyphonOutputManager manager(defaults, eventLog);
    manager.setServerName(QStringLiteral("Corvanel Test Share"));
    manager.startServer(); // sharing off: nothing
    EXPECT_FALSE(manager.isServerRunning());
    manager.setIsEnabled(true);
    manager.startServer();
    ASSERT_TRUE(manager.isServerRunning());
    // The node shows up in the daemon some time after the start, and pw-link below finds both ends
    // by name, so each must be listed before linking.
    ASSERT_TRUE(waitUntil(
        [&] { return daemon.nodeNames().contains(QStringLiteral("Corvanel Test Share")); }));

    const QSize size(320, 180);
    // Created after the manager, so it is destroyed before it, and it keeps publishing through the
    // rename and the switch-off below.
    FramePump pump(manager, size, QColor(10, 200, 30));
    {
        PipeWireConsumer consumer;
        ASSERT_TRUE(consumer.isConnected());
        ASSERT_TRUE(waitUntil([&] {
            return daemon.nodeNames().contains(QString::fromLatin1(PipeWireConsumer::nodeName));
        }));
        daemon.run(QStringLiteral("pw-link"), {QStringLiteral("Corvanel Test Share"),
                                               QString::fromLatin1(PipeWireConsumer::nodeName)});
        ASSERT_TRUE(waitUntil([&] { return consumer.framesReceived() > 2; }, 30000));
        EXPECT_EQ(consumer.frameSize(), size);
        // The three components all differ, so swapped red and blue channels would be noticed.
        EXPECT_EQ(consumer.firstPixel(), QColor(10, 200, 30));
        manager.pollClients();
        EXPECT_TRUE(manager.hasClients());
    }
    // The consumer left.
    EXPECT_TRUE(waitUntil([&] {
        // Polls on every round, since the departure is only seen by a poll.
        manager.pollClients();
        return !manager.hasClients();
    }));

    // A rename makes the node again under the new name.
    manager.setServerName(QStringLiteral("Renamed Share"));
    EXPECT_TRUE(manager.isServerRunning());
    EXPECT_FALSE(manager.hasClients());
    EXPECT_TRUE(waitUntil([&] {
        const QStringList names = daemon.nodeNames();
        return names.contains(QStringLiteral("Renamed Share")) &&
               !names.contains(QStringLiteral("Corvanel Test Share"));
    }));

    manager.setIsEnabled(false); // off stops it at once
    EXPECT_FALSE(manager.isServerRunning());
    EXPECT_EQ(manager.currentServer(), nullptr);
}

TEST(FrameShareTest, SharingSettingsAreStoredAndDefaultToTheServerName) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    RecordedEventLog eventLog;
    {
        // This scope ends the first manager before a second one reads the same defaults, so the
        // values can only come from the store.
        SyphonOutputManager manager(defaults, eventLog);
        EXPECT_FALSE(manager.isEnabled());
        EXPECT_EQ(manager.serverName(), QStringLiteral("Corvanel"));
        // The default name is not written to the store; the key is absent until a name is set.
        EXPECT_FALSE(defaults.contains(QStringLiteral("syphonServerName")));
        manager.setIsEnabled(true);
        manager.setServerName(QStringLiteral("Stage"));
    }
    EXPECT_EQ(defaults.boolValue(QStringLiteral("syphonEnabled")), true);
    SyphonOutputManager again(defaults, eventLog);
    EXPECT_TRUE(again.isEnabled());
    EXPECT_EQ(again.serverName(), QStringLiteral("Stage"));
}
