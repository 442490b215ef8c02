#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"
#include "support/TemporaryDefaults.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

TEST(QuitSignalsTest, EachQuitSignalEndsTheEventLoopThroughTheNormalQuit) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(number));
        QuitSignals quitSignals;
        QSignalSpy received(&quitSignals, &QuitSignals::received);
        QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
        QTimer::singleShot(0, [number] { ::kill(::getpid(), number); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), number);
        EXPECT_EQ(aboutToQuit.count(), 1);
        // From the first signal on, a second one ends the process, as by default.
        struct sigaction current {};
        ::sigaction(number, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL);
    }
}

// A setting changed just before the signal is still waiting for the delayed write: the normal quit
// writes it before the process ends.
TEST(QuitSignalsTest, TheLastSettingsChangeIsOnTheDiskAfterSigterm) {
    TemporaryDefaults settings;
    QuitSignals quitSignals;
    settings.store.setInteger("oscPort", 9123);
    ::kill(::getpid(), SIGTERM);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(UserDefaults(settings.store.filePath()).integerValue("oscPort"), 9123);
}

} // namespace
