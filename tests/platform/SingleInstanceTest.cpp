#include "platform/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

TEST(SingleInstanceTest, ASecondLaunchAsksTheRunningOneToShowItself) {
    QTemporaryDir dir;
    const QString name = dir.filePath("corvanel.socket");
    SingleInstance running(name);
    EXPECT_FALSE(running.notifyRunningInstance()); // nobody runs yet
    ASSERT_TRUE(running.listen());
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    // The second launch is another process; its blocking calls run off the main thread here.
    bool isHandedOff = false;
    std::thread second([&] { isHandedOff = SingleInstance(name).notifyRunningInstance(); });
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, 3000);
    second.join();
    EXPECT_TRUE(isHandedOff);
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
