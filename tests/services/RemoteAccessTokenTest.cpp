/*
 * Checks an access token kept in the settings store: made on first use, the same afterwards,
 * replaced by renew(), matched only as a whole, and saved in a file for its owner alone. The plain
 * tests work on a store of their own and look at the token and at the file's permission bits. The
 * final bits can't show a brief moment in which the file was readable, so one test forks a process
 * that becomes another user and opens the file on each change. Pipes tell the parent when that
 * process is watching, tell it when to stop, and bring back what it read.
 */
#include "services/RemoteAccessToken.h"

#include "platform/UserDefaults.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The usual id of the unprivileged user on Linux, used here for the group as well.
constexpr uid_t nobody = 65534;

// Another user on the machine who watches a folder of settings: from a process of its own, it
// opens the file named at its start and, on every change in the folder, whatever file the
// change names, as far as it is allowed to; it keeps all open. Told to stop, it reads each from
// its start and hands over what it read. Needs root, to become that user.
class WatcherAsAnotherUser {
public:
    // The names are encoded before the fork, so the child has plain bytes at hand and needs no Qt
    // calls.
    WatcherAsAnotherUser(const QString& folder, const QString& fileName)
        : folder_(QFile::encodeName(folder)), fileName_(QFile::encodeName(fileName)) {
        int ready[2];
        EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(result_, O_CLOEXEC), 0);
        // The child has a copy of the calling thread alone. A lock that another thread held at
        // this moment would stay locked in it for good, which is why it keeps to simple calls.
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(stop_[1]);
            ::close(result_[0]);
            // Does not return: the child leaves through _exit, so it runs no test code and no
            // destructors of the parent's objects.
            watch(ready[1]);
        }
        ::close(ready[1]);
        ::close(stop_[0]);
        ::close(result_[1]);
        char byte = 0;
        // Blocks until the watch is in place. The parent has closed its own write end, so if the
        // child dies early the read returns 0 and the check fails, where it would otherwise hang.
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the watcher did not start";
        ::close(ready[0]);
    }

    // Everything it read, once it has stopped.
    QByteArray stopAndRead() {
        ::close(stop_[1]);
        // Closing the write end is the stop signal: the child's poll wakes because the pipe was
        // hung up, without a byte being sent.
        QByteArray read;
        char buffer[4096];
        // Reads to the end before waiting for the child. The other way round, a child with more to
        // say than the pipe holds would block in write while the parent blocked in waitpid.
        for (ssize_t size; (size = ::read(result_[0], buffer, sizeof buffer)) > 0;)
            read.append(buffer, size);
        ::close(result_[0]);
        int status = 0;
        ::waitpid(child_, &status, 0);
        // The exit codes 2 to 5 tell which step of the child failed. The printed status is the raw
        // one, with the code in its second byte: exit code 3 shows as 768.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return read;
    }

private:
    // The child: system calls only.
    [[noreturn]] void watch(int ready) {
        // The group has to change first: once the process has given up root, it may no longer
        // change its group.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        const int changes = ::inotify_init1(IN_CLOEXEC);
        // The watch is set before the first open and before the ready byte, so no later change is
        // missed. IN_ATTRIB reports changed permissions, and IN_MOVED_TO a file that was renamed
        // into place.
        if (changes < 0 || ::inotify_add_watch(changes, folder_.constData(),
                                               IN_CREATE | IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE |
                                                   IN_MOVED_TO) < 0)
            ::_exit(3);
        int opened[1024];
        int openedCount = 0;
        const auto tryToOpen = [&](const char* name) {
            char path[4096];
            std::snprintf(path, sizeof path, "%s/%s", folder_.constData(), name);
            // Permission is checked at open and not at later reads. A file caught while it was
            // readable therefore stays readable through this descriptor, even after its bits are
            // tightened, so the descriptors are kept. O_NONBLOCK keeps the open from waiting on a
            // special file.
            const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (file >= 0 && openedCount < 1024)
                opened[openedCount++] = file;
        };
        tryToOpen(fileName_.constData());
        if (::write(ready, "r", 1) != 1)
            ::_exit(4);
        // The kernel writes inotify_event structures straight into this buffer, so it needs their
        // alignment.
        alignas(inotify_event) char events[16384];
        pollfd waits[] = {{changes, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        for (;;) {
            ::poll(waits, 2, -1);
            if (waits[0].revents == 0)
                break; // told to stop, and every change seen
            const ssize_t size = ::read(changes, events, sizeof events);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // An event about the folder itself carries no name.
                if (event->len > 0)
                    tryToOpen(event->name);
                // Events vary in size, because the name follows the fixed part and is padded. For
                // defaults.json that is 16 bytes plus 16, so the next event starts 32 bytes on.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        char buffer[65536];
        for (int i = 0; i < openedCount; ++i) {
            // Reads from offset 0 at the very end, so text written to the file after it was opened
            // is seen too.
            const ssize_t size = ::pread(opened[i], buffer, sizeof buffer, 0);
            if (size > 0 && ::write(result_[1], buffer, size_t(size)) != size)
                ::_exit(5);
        }
        ::_exit(0);
    }

    QByteArray folder_;
    QByteArray fileName_;
    pid_t child_ = -1;
    int stop_[2] = {-1, -1};
    int result_[2] = {-1, -1};
};

// The file's permission bits, as `ls -l` shows them.
unsigned permissionBits(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // The mask drops the file type. If stat fails, the zeroed structure gives 0, which does not
    // equal the expected 0600.
    return status.st_mode & 0777U;
}

} // namespace

TEST(RemoteAccessTokenTest, IsMadeOnceAndKeptInTheUsersOwnStore) {
    TemporaryDefaults defaults;
    const QByteArray token = RemoteAccessToken(defaults.store).value();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(QString::fromLatin1(token))
                    .hasMatch());
    // A second object on the same store gives the same token, so the value comes from the store
    // and not from the first object's memory.
    EXPECT_EQ(RemoteAccessToken(defaults.store).value(), token);
    EXPECT_EQ(defaults.store.stringValue(QStringLiteral("healthServerToken")),
              QString::fromLatin1(token));
    // No flush was asked for up to here: making the token has already written the file.
    EXPECT_EQ(permissionBits(defaults.store.filePath()), 0600U);

    // Later writes of the store keep the file the user's alone.
    defaults.store.setBool(QStringLiteral("healthServerEnabled"), true);
    ASSERT_TRUE(defaults.store.flush());
    EXPECT_EQ(permissionBits(defaults.store.filePath()), 0600U);
}

TEST(RemoteAccessTokenTest, RenewingRevokesTheOldToken) {
    TemporaryDefaults defaults;
    RemoteAccessToken token(defaults.store);
    const QByteArray old = token.value();
    EXPECT_TRUE(token.matches(old));
    token.renew();
    EXPECT_NE(token.value(), old);
    EXPECT_FALSE(token.matches(old));
    EXPECT_TRUE(token.matches(token.value()));
}

TEST(RemoteAccessTokenTest, OnlyTheWholeTokenMatches) {
    TemporaryDefaults defaults;
    RemoteAccessToken token(defaults.store);
    const QByteArray value = token.value();
    // In turn: empty, 31 characters, 33 characters, the wrong case, and the right length with
    // wrong digits. A comparison by prefix or without regard to case would let some of them
    // through.
    for (const QByteArray& wrong :
         {QByteArray(), value.chopped(1), value + '0', value.toUpper(), QByteArray(32, '0')})
        EXPECT_FALSE(token.matches(wrong)) << wrong.constData();
}

TEST(RemoteAccessTokenTest, AStoredValueThatIsNoTokenIsReplaced) {
    TemporaryDefaults defaults;
    // Nine characters that are not all hex digits, so the stored text fails the form of 32 hex
    // digits and a new token takes its place.
    defaults.store.setString(QStringLiteral("healthServerToken"), QStringLiteral("guessable"));
    RemoteAccessToken token(defaults.store);
    EXPECT_EQ(token.value().size(), 32);
    EXPECT_FALSE(token.matches("guessable"));
}

TEST(RemoteAccessTokenTest, AnotherUserNeverReadsTheTokenWhileItIsFirstSaved) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user to watch the settings file needs root";
    // With a settings file others may read, and without one yet; a few times over, for a race.
    for (const bool hasFile : {true, false}) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << "with a file: " << hasFile << ", round " << round);
            QTemporaryDir home;
            const QString folder = home.filePath("Corvanel");
            QDir().mkpath(folder);
            // QTemporaryDir makes its folder for the owner alone. Unless both levels are opened,
            // the other user could not reach the file whatever its own bits were, and the test
            // would prove nothing.
            UnprivilegedFileAccess::openFolderToOthers(home.path());
            UnprivilegedFileAccess::openFolderToOthers(folder);
            const QString path = folder + QStringLiteral("/defaults.json");
            if (hasFile) {
                // The port number is a marker: text the watcher is allowed to read as long as the
                // file holds no token.
                TestFiles::write(path, R"({"oscPort": 9001})");
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
            }
            // Has to be watching before the store is opened, since the first save is the moment in
            // question.
            WatcherAsAnotherUser watcher(folder, QStringLiteral("defaults.json"));
            QByteArray token;
            {
                // The store is destroyed at the end of this block, so anything it writes on its
                // way out also happens under watch.
                UserDefaults store(path);
                token = RemoteAccessToken(store).value();
                store.setBool(QStringLiteral("healthServerEnabled"), true);
                ASSERT_TRUE(store.flush());
            }
            QThread::msleep(50); // the watcher has seen every change
            const QByteArray read = watcher.stopAndRead();
            EXPECT_FALSE(read.contains(token)) << read.constData();
            // Without this check, a watcher that could open nothing would pass the test as well.
            if (hasFile) {
                EXPECT_TRUE(read.contains("9001")) << "the watcher read the file before the token";
            }
            EXPECT_EQ(permissionBits(path), 0600U);
        }
    }
}

TEST(RemoteAccessTokenTest, ASettingsFileThatHoldsATokenIsMadeTheUsersAloneAtOnce) {
    QTemporaryDir home;
    const QString path = home.filePath("defaults.json");
    const QByteArray stored = "0123456789abcdef0123456789abcdef";
    TestFiles::write(path, R"({"healthServerToken": ")" + stored + R"("})");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    UserDefaults store(path);
    RemoteAccessToken token(store);
    // Checked before value() is called: opening the store and making the token object must be
    // enough to tighten the bits.
    EXPECT_EQ(permissionBits(path), 0600U);
    // The stored text has the right form, 32 lower-case hex digits, so it is kept and not renewed.
    EXPECT_EQ(token.value(), stored);
}
