#include "platform/SingleInstance.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A second launch at the socket finds the running instance, which is asked to show itself once.
// The second launch is another process; its blocking calls run off the main thread here.
void expectSecondLaunchHandsOff(SingleInstance& running, const QString& socketPath) {
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    bool isHandedOff = false;
    std::thread second([&] { isHandedOff = SingleInstance(socketPath).notifyRunningInstance(); });
    ASSERT_EVENTUALLY_EQ(activations.count(), 1, 3000);
    second.join();
    EXPECT_TRUE(isHandedOff);
}

} // namespace

TEST(SingleInstanceTest, ASecondLaunchAsksTheRunningOneToShowItself) {
    QTemporaryDir dir;
    const QString name = dir.filePath("corvanel.socket");
    SingleInstance running(name);
    EXPECT_FALSE(running.notifyRunningInstance()); // nobody runs yet
    ASSERT_TRUE(running.listen());
    expectSecondLaunchHandsOff(running, name);
}

TEST(SingleInstanceTest, ASocketLeftByACrashedProcessIsReplaced) {
    QTemporaryDir dir;
    const QString name = dir.filePath("corvanel.socket");
    {
        QFile stale(name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance instance(name);
    EXPECT_FALSE(instance.notifyRunningInstance());
    EXPECT_TRUE(instance.listen());
}

namespace {

constexpr uid_t nobody = 65534;

// A socket listening at the path whose listener runs as another user: the stand-in binds as
// root (the folder is root's own), then takes on the other user's identity, on this thread
// only, to listen.
class ForeignListener {
public:
    explicit ForeignListener(const QString& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::syscall(SYS_setresuid, -1, nobody, -1), 0);
        EXPECT_EQ(::listen(socket_, 4), 0);
        EXPECT_EQ(::syscall(SYS_setresuid, -1, 0, -1), 0);
    }
    ~ForeignListener() { ::close(socket_); }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

private:
    int socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

} // namespace

// The socket's folder is made private from the start (without XDG_RUNTIME_DIR it lies in the shared
// temp folder); a folder that others may enter, or a link in its place, is never used.
TEST(SingleInstanceHostileInput, OnlyAPrivateFolderOfTheUsersOwnHoldsTheSocket) {
    QTemporaryDir dir;
    const QString made = dir.filePath("made");
    SingleInstance fresh(made + "/instance.socket");
    EXPECT_FALSE(fresh.notifyRunningInstance());
    constexpr QFileDevice::Permissions othersMayEnter =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(made) & othersMayEnter);
    EXPECT_TRUE(fresh.listen());

    const QString open = dir.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::WriteOther |
                                                QFileDevice::ExeOther));
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(made, link));
    const struct {
        QString folder;
        const char* reason;
    } cases[] = {
        {open, "other users may enter it"},
        {link, "it is not a folder"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        LogCapture log;
        SingleInstance instance(row.folder + "/instance.socket");
        EXPECT_FALSE(instance.notifyRunningInstance());
        EXPECT_FALSE(instance.listen());
        EXPECT_EQ(log.count(row.reason), 2);
    }
}

TEST(SingleInstanceHostileInput, AFolderAnotherUserMadeFirstIsNotUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    QTemporaryDir dir;
    const QString folder = dir.filePath("corvanel-0");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther));
    // Whoever made it waits there for the victim's launch.
    const QString name = folder + "/instance.socket";
    QLocalServer impostor;
    ASSERT_TRUE(impostor.listen(name));

    LogCapture log;
    SingleInstance instance(name);
    EXPECT_FALSE(instance.notifyRunningInstance()); // the launch goes on
    EXPECT_FALSE(instance.listen());
    EXPECT_FALSE(impostor.hasPendingConnections());
    EXPECT_EQ(log.count("it belongs to another user"), 2);
}

TEST(SingleInstanceHostileInput, ASocketHeldByAnotherUsersProcessIsNotTrusted) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    QTemporaryDir dir;
    const QString name = dir.filePath("instance.socket");
    std::optional<ForeignListener> impostor(std::in_place, name);

    LogCapture log;
    SingleInstance instance(name);
    EXPECT_FALSE(instance.notifyRunningInstance());
    EXPECT_EQ(log.count("held by another user's process: not trusted"), 1);
    // The launch takes the name over and is found by its own user's next launch.
    ASSERT_TRUE(instance.listen());
    impostor.reset();
    expectSecondLaunchHandsOff(instance, name);
}
