#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Spec = ClipMaker::Spec;
using MediaTesting::silentPlayer;

} // namespace

TEST(MediaPlayerHostileInput, ABadFileFailsWithAClearErrorAndNeverAHang) {
    ClipMaker clips;
    const QByteArray clip = TestFiles::read(clips.make(Spec().seconds(1.0)));
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(4);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    const QString secret = clips.path("secret.txt");
    TestFiles::write(secret, "not for the player\n");
    ::mkfifo(QFile::encodeName(clips.path("pipe.mp4")).constData(), 0600);
    QDir().mkpath(clips.path("folder.mp4"));

    struct Case {
        QString name;
        QString path;
        QString error; // a part of the error text
    };
    const Case cases[] = {
        {"zero bytes", TestFiles::write(clips.path("empty.mp4"), {}), "empty"},
        // The index of an MP4 that ffmpeg writes sits at the end: a cut file has none.
        {"truncated", TestFiles::write(clips.path("cut.mp4"), clip.left(clip.size() / 2)),
         "not a video that can be played"},
        {"random bytes named .mp4", TestFiles::write(clips.path("noise.mp4"), noise),
         "not a video that can be played"},
        {"HLS playlist named .mp4",
         TestFiles::write(clips.path("list.mp4"),
                          "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" +
                              secret.toUtf8() + "\n#EXT-X-ENDLIST\n"),
         "playlist"},
        {"concat script named .mp4",
         TestFiles::write(clips.path("concat.mp4"),
                          "ffconcat version 1.0\nfile '" + secret.toUtf8() + "'\n"),
         "playlist"},
        {"missing path", clips.path("missing.mp4"), "does not exist"},
        {"directory", clips.path("folder.mp4"), "folder"},
        {"named pipe", clips.path("pipe.mp4"), "regular file"},
        {"no path", QString(), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto player = silentPlayer();
        auto item = std::make_shared<MediaItem>(c.path);
        player->replaceCurrentItem(item);
        ASSERT_TRUE(waitUntil([&] { return item->status() != MediaItem::Status::Unknown; }));
        EXPECT_EQ(item->status(), MediaItem::Status::Failed);
        EXPECT_TRUE(item->errorText().contains(c.error, Qt::CaseInsensitive))
            << item->errorText().toStdString();
        std::optional<bool> prerolled;
        player->preroll(1.0, [&](bool isFinished) { prerolled = isFinished; });
        ASSERT_TRUE(waitUntil([&] { return prerolled.has_value(); }));
        EXPECT_FALSE(*prerolled);
        EXPECT_EQ(player->frameForItemTime(0), nullptr);
    }
}

// A file cut off after it opened: its pictures play up to the cut and the item ends there, as at
// an end but saying why, with the time standing after its last picture; a seek plays it again
// up to the cut. Once a start finds no picture any more (the file cut down to its index), the
// item fails.
TEST(MediaPlayerHostileInput, AFileThatBreaksWhilePlayingEndsAfterItsLastGoodPicture) {
    ClipMaker clips;
    // Index first, so the player opens the file and finds the pictures cut off later.
    const QString path = clips.make(Spec().seconds(3.0).size(320, 180).indexFirst());
    const QByteArray clip = TestFiles::read(path);
    TestFiles::write(path, clip.left(clip.size() * 2 / 5));

    auto player = silentPlayer();
    auto item = std::make_shared<MediaItem>(path);
    std::vector<MediaItem::Status> statuses;
    QObject::connect(item.get(), &MediaItem::statusChanged,
                     [&] { statuses.push_back(item->status()); });
    QStringList breaks;
    QObject::connect(player.get(), &MediaPlayer::itemFailedToPlayToEnd,
                     [&](MediaItem*, const QString& reason) { breaks << reason; });
    int ends = 0;
    QObject::connect(player.get(), &MediaPlayer::itemDidPlayToEnd, [&] { ++ends; });
    player->replaceCurrentItem(item);
    for (qsizetype pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        player->seek(0, MediaPlayer::SeekTolerance::Default);
        player->play();
        double lastPicture = -1;
        ASSERT_TRUE(waitUntil([&] {
            if (auto frame = player->frameForItemTime(player->currentTime()))
                lastPicture = frame->time;
            return breaks.size() > pass;
        }));
        EXPECT_GT(lastPicture, 0.5) << "the pictures before the cut were shown";
        EXPECT_EQ(player->rate(), 0.0);
        EXPECT_LT(player->currentTime(), lastPicture + 0.1);
        EXPECT_EQ(player->reachedEnd(), breaks.at(pass));
    }
    EXPECT_TRUE(breaks.at(0).contains(QStringLiteral("cut off"))) << breaks.at(0).toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(statuses, (std::vector{MediaItem::Status::ReadyToPlay}));

    TestFiles::write(path, clip.left(clip.indexOf("mdat") + 8));
    player->seek(0, MediaPlayer::SeekTolerance::Default);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return item->status() == MediaItem::Status::Failed; }));
    EXPECT_FALSE(item->errorText().isEmpty());
    EXPECT_EQ(breaks.size(), 2);
}
