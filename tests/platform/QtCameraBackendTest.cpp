#include "platform/QtCameraBackend.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const CameraDevice absent{QStringLiteral("no-such-camera"), QStringLiteral("None")};

// Starts a session on the camera that is not there; its error in *error.
bool startAbsent(QtCameraBackend& backend, QString* error) {
    return backend.startSession(
        absent, [](const QImage&) {}, [](const QString&) {}, error);
}

// Whether one of Qt Multimedia's backends (its media plugins) is loaded into this process.
bool isMediaBackendLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("mediaplugin");
}

} // namespace

// Each case runs in a process of its own: the first one sees whether making the backend loaded
// Qt Multimedia's backend.
TEST(QtCameraBackendTest, MakingTheBackendLoadsNoMediaBackendUntilACameraIsAskedFor) {
    ASSERT_FALSE(isMediaBackendLoaded());
    {
        QtCameraBackend backend;
        backend.stopSession();
        EXPECT_FALSE(isMediaBackendLoaded());
    }
    QtCameraBackend backend;
    QString error;
    EXPECT_FALSE(startAbsent(backend, &error));
    EXPECT_TRUE(isMediaBackendLoaded());
}

TEST(QtCameraBackendTest, ACameraThatIsNotThereFailsEveryStartAndStopsCleanly) {
    QtCameraBackend backend;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_FALSE(startAbsent(backend, &error));
        EXPECT_EQ(error, QStringLiteral("the camera is not there"));
        backend.stopSession();
    }
}
