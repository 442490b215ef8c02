#include "platform/media/HevcEncoder.h"

#include "support/ClipMaker.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// libx265 writes the options it encoded with into the stream ("… frame-threads=3 …"): with one
// frame thread it encodes one picture at a time, whatever the machine has.
TEST(HevcEncoderTest, EncodesWithSeveralFrameThreadsOnAMachineWithSeveralCores) {
    if (QThread::idealThreadCount() < 4)
        GTEST_SKIP() << "libx265 encodes with one frame thread below four cores";
    ClipMaker clips;
    // Tall enough for libx265 to run frames side by side (half its rows of coding blocks).
    const QString source = clips.make(ClipMaker::Spec().size(128, 384).seconds(0.2));
    const QString copy = clips.path(QStringLiteral("copy.mov"));
    HevcEncoder::Settings settings;
    settings.preset = QStringLiteral("ultrafast");
    const std::atomic<bool> cancel{false};
    std::atomic<float> progress{0};
    ASSERT_EQ(HevcEncoder::encode(source, copy, settings, cancel, progress).status,
              HevcEncoder::Status::Completed);

    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto match = QRegularExpression(QStringLiteral("frame-threads=(\\d+)"))
                           .match(QString::fromLatin1(file.readAll()));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_GT(match.captured(1).toInt(), 1);
}

} // namespace
