#include "platform/media/MonoSampleReader.h"
#include "platform/media/VideoFrameGrabber.h"
#include "song-editor/model/ThumbnailStripProvider.h"
#include "support/ClipMaker.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The clip cut to `fraction` of its bytes, as a copy broken off in the middle of a transfer.
QString truncatedCopy(ClipMaker& clips, const QString& clip, double fraction) {
    QFile source(clip);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString path = clips.path(QStringLiteral("cut%1.mkv").arg(fraction));
    QFile cut(path);
    EXPECT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(qsizetype(double(bytes.size()) * fraction)));
    return path;
}

TEST(DamagedMediaHostileInput, ACutFileGivesWhatCouldBeReadAndNoCrash) {
    ClipMaker clips;
    // Matroska keeps its index at the end: a cut copy still opens.
    const QString clip = clips.make(ClipMaker::Spec()
                                        .seconds(4)
                                        .container(QStringLiteral("mkv"))
                                        .uncompressedSound()
                                        .sound(QStringLiteral("sine=sample_rate=44100")));
    const std::atomic<bool> never{false};
    for (const double fraction : {0.5, 0.1, 0.01}) {
        const QString cut = truncatedCopy(clips, clip, fraction);
        const std::vector<float> signal = MonoSampleReader::read(cut, 4, never);
        EXPECT_LT(signal.size(), size_t(4 * 44100)) << fraction;
        VideoFrameGrabber grabber(cut, ThumbnailStripProvider::stripFrameSize, 0.5);
        for (const double time : {0.0, 1.0, 3.5})
            grabber.grab(time); // a picture or none, but never a crash
    }
    const QString half = truncatedCopy(clips, clip, 0.5);
    EXPECT_GT(MonoSampleReader::read(half, 4, never).size(), size_t(44100))
        << "the first half is kept";
}

TEST(DamagedMediaHostileInput, ALengthTheFileCannotHaveReadsNoFurtherThanTheFile) {
    ClipMaker clips;
    const QString clip = clips.make(ClipMaker::Spec().seconds(1).tone());
    const std::atomic<bool> never{false};
    // A claimed length far beyond the sound: no reservation of that size, the real signal.
    EXPECT_LT(MonoSampleReader::read(clip, 20 * 3600, never).size(), size_t(2 * 44100));
    EXPECT_TRUE(MonoSampleReader::read(clip, -1, never).empty());
    EXPECT_TRUE(MonoSampleReader::read(clip, std::nan(""), never).empty());
}

} // namespace
