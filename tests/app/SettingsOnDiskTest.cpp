#include "app/CorvanelApp.h"
#include "platform/QuitSignals.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "support/FullDisk.h"
#include "support/TemporaryDefaults.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "triggers/OscTriggerSource.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

void showAndWire(CorvanelApp& app) {
    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));
}

// The application starts on a full disk and a setting changes: the settings file stays as it was
// and the performer reads in the event log that the settings could not be saved.
TEST(SettingsOnDiskTest, OnAFullDiskTheSettingsFileStaysAndTheEventLogSaysSo) {
    FullDisk disk;
    const QString file = disk.filePath("defaults.json");
    UserDefaults(file).setInteger("oscPort", 9100);
    const QByteArray before = TestFiles::read(file);
    ASSERT_FALSE(before.isEmpty());

    disk.fill();
    {
        UserDefaults store(file);
        CorvanelApp app(store);
        showAndWire(app);
        app.oscTriggerSource().setPort(9200);
        EXPECT_FALSE(store.flush());
        ASSERT_FALSE(app.videoModel().eventLog().logHistory().isEmpty());
        const LogEntry& entry = app.videoModel().eventLog().logHistory().first();
        EXPECT_TRUE(entry.isError);
        EXPECT_TRUE(entry.message.startsWith("ERROR: Could not save settings - "))
            << entry.message.toStdString();
    }
    EXPECT_EQ(TestFiles::read(file), before);
    disk.makeRoom();
}

// SIGTERM at once after a change, before the delayed write: the quit takes the normal path and
// the change is on the disk.
TEST(SettingsOnDiskTest, SigtermRightAfterAChangeQuitsNormallyWithTheChangeSaved) {
    TemporaryDefaults settings;
    QuitSignals quitSignals;
    CorvanelApp app(settings.store);
    showAndWire(app);
    app.oscTriggerSource().setPort(9300);
    ::kill(::getpid(), SIGTERM);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(UserDefaults(settings.store.filePath()).integerValue("oscPort"), 9300);
}

} // namespace
