#include "platform/media/MediaPlayer.h"
#include "platform/HostClock.h"
#include "platform/MainThread.h"
#include "platform/media/MediaItem.h"
#include "platform/media/PlayableProbe.h"
#include "platform/media/VideoFrame.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"
#include "support/WaitUntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Spec = ClipMaker::Spec;
using MediaTesting::silentPlayer;

// Loads a clip that must open.
std::shared_ptr<MediaItem> load(MediaPlayer& player, const QString& path) {
    auto item = MediaTesting::load(player, path);
    EXPECT_EQ(item->status(), MediaItem::Status::ReadyToPlay) << item->errorText().toStdString();
    return item;
}

// Takes the player's pictures as a renderer does until the item's end, and gives how far the
// pictures ran ahead of real time since the first one: above 0 when a picture came early.
double largestLeadUntilTheEnd(MediaPlayer& player) {
    bool hasEnded = false;
    const auto ending =
        QObject::connect(&player, &MediaPlayer::itemDidPlayToEnd, [&] { hasEnded = true; });
    double firstShown = -1; // the host time of item time 0, by the first picture
    double largestLead = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            const double now = HostClock::seconds();
            if (const auto frame = player.frameForItemTime(player.itemTimeForHostTime(now))) {
                if (firstShown < 0)
                    firstShown = now - frame->time;
                largestLead = std::max(largestLead, frame->time - (now - firstShown));
            }
            return hasEnded;
        },
        60000));
    QObject::disconnect(ending);
    return largestLead;
}

} // namespace

TEST(MediaPlayerTest, OpensAClipAndTellsItsLengthFrameRateAndSound) {
    ClipMaker clips;
    auto player = silentPlayer();
    const auto item = load(*player, clips.make(Spec().rate("25").seconds(2.0).tone()));
    EXPECT_NEAR(item->duration(), 2.0, 0.05);
    EXPECT_DOUBLE_EQ(item->nominalFrameRate(), 25.0);
    EXPECT_TRUE(item->hasAudio());
    EXPECT_TRUE(item->errorText().isEmpty());
}

TEST(MediaPlayerTest, PrerollDecodesTheFirstPictureWhileTheClockStands) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec()));
    // The decode thread starts on the first pictures as soon as the item is ready, so whether one
    // is waiting already before the preroll depends on how fast this machine is: not checked.
    ASSERT_TRUE(MediaTesting::preroll(*player));
    EXPECT_EQ(player->rate(), 0.0);
    const auto frame = player->frameForItemTime(player->currentTime());
    ASSERT_NE(frame, nullptr);
    EXPECT_DOUBLE_EQ(frame->time, 0.0);
    EXPECT_EQ(frame->width, 64);
    EXPECT_EQ(frame->height, 36);
    EXPECT_EQ(player->frameForItemTime(player->currentTime()), nullptr)
        << "the same picture is not handed out twice";
}

TEST(MediaPlayerTest, PicturesKeepTheirPlanesAndRange) {
    using Format = ClipMaker::PixelFormat;
    struct Case {
        Format format;
        ClipMaker::Codec codec;
        VideoFrameLayout layout;
        bool isVideoRange;
    };
    const Case cases[] = {
        {Format::Yuv420p, ClipMaker::Codec::H264, VideoFrameLayout::Nv12, true},
        {Format::Yuvj420p, ClipMaker::Codec::H264, VideoFrameLayout::Nv12, false},
        {Format::Yuv420p10, ClipMaker::Codec::Hevc, VideoFrameLayout::P010LowBits, true},
        {Format::Rgb, ClipMaker::Codec::H264, VideoFrameLayout::Rgba, false},
    };
    ClipMaker clips;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        auto player = silentPlayer();
        load(*player, clips.make(Spec().seconds(0.2).format(c.format).codec(c.codec)));
        ASSERT_TRUE(MediaTesting::preroll(*player));
        const auto frame = player->frameForItemTime(0);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->layout, c.layout);
        EXPECT_EQ(frame->isVideoRange, c.isVideoRange);
        EXPECT_EQ(frame->planeCount(), c.layout == VideoFrameLayout::Rgba ? 1 : 2);
        EXPECT_EQ(frame->height, 36);
        EXPECT_GE(frame->planeLineBytes(0), frame->planeStride(0));
    }
}

TEST(MediaPlayerTest, ARotatedClipsPicturesComeUprightInTheirOwnAspect) {
    using Format = ClipMaker::PixelFormat;
    // Blue on the left half, red on the right, 64 × 36 as stored.
    const QString blueLeft =
        QStringLiteral("color=red:size=%1:rate=%2,drawbox=x=0:y=0:w=iw/2:h=ih:color=blue:t=fill");
    struct Case {
        int matrixRotation; // the ffmpeg tool's rotate, kept as the display matrix
        QString tag;
        QString container;
        Format format;
        ClipMaker::Codec codec;
        bool isPortrait;
        bool isBlueOnTop; // of a portrait picture; on the left of a landscape one
    };
    const Case cases[] = {
        {0, {}, QStringLiteral("mp4"), Format::Yuv420p, ClipMaker::Codec::H264, false, true},
        // Display matrices: 90° counter-clockwise, then 90° clockwise.
        {90, {}, QStringLiteral("mp4"), Format::Yuv420p, ClipMaker::Codec::H264, true, false},
        {270, {}, QStringLiteral("mp4"), Format::Rgb, ClipMaker::Codec::H264, true, true},
        // The tag alone: degrees clockwise.
        {0, QStringLiteral("ROTATE=90"), QStringLiteral("mkv"), Format::Yuv420p10,
         ClipMaker::Codec::Hevc, true, true},
    };
    ClipMaker clips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matrixRotation);
        SCOPED_TRACE(c.tag.toStdString());
        Spec spec = Spec().seconds(0.2).graph(blueLeft).format(c.format).codec(c.codec);
        spec.container(c.container).rotated(c.matrixRotation);
        if (!c.tag.isEmpty())
            spec.videoTag(c.tag);
        auto player = silentPlayer();
        load(*player, clips.make(spec));
        ASSERT_TRUE(MediaTesting::preroll(*player));
        const auto frame = player->frameForItemTime(0);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width, c.isPortrait ? 36 : 64);
        EXPECT_EQ(frame->height, c.isPortrait ? 64 : 36);
        // Blue is darker than red in luma, and has more blue than red in RGBA.
        const auto isBlueAt = [&](int x, int y) {
            const uint8_t* pixel = frame->planeData(0) +
                                   size_t(y) * size_t(frame->planeLineBytes(0)) +
                                   size_t(x) * size_t(frame->pixelBytes(0));
            switch (frame->layout) {
            case VideoFrameLayout::Rgba:
                return pixel[2] > pixel[0];
            case VideoFrameLayout::P010:
                return pixel[1] < 60; // the high byte
            case VideoFrameLayout::P010LowBits:
                return (pixel[0] | pixel[1] << 8) < 240;
            case VideoFrameLayout::Nv12:
                break;
            }
            return pixel[0] < 60;
        };
        const int last = c.isPortrait ? frame->height - 4 : frame->width - 4;
        const auto at = [&](int along) {
            return c.isPortrait ? isBlueAt(frame->width / 2, along)
                                : isBlueAt(along, frame->height / 2);
        };
        EXPECT_EQ(at(3), c.isBlueOnTop);
        EXPECT_EQ(at(last), !c.isBlueOnTop);
    }
}

TEST(MediaPlayerTest, PlayingMovesTheClockAndThePictures) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(2.0)));
    ASSERT_TRUE(MediaTesting::preroll(*player));
    ASSERT_NE(player->frameForItemTime(0), nullptr);
    player->play();
    EXPECT_EQ(player->rate(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return player->currentTime() > 0.3; }));
    const auto frame = player->frameForItemTime(player->currentTime());
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->time, 0.2);
    player->pause();
    const double stopped = player->currentTime();
    QThread::msleep(50);
    EXPECT_DOUBLE_EQ(player->currentTime(), stopped);
}

// A 4K clip decodes slowly here: a picture in the middle of it comes late, after the pictures
// from the key frame before it, and later ones may come slower than real time. Playback waits
// for them rather than racing through late pictures to the end.
TEST(MediaPlayerTest, AClipThatDecodesSlowlyNeverRunsAheadOfRealTimeToItsEnd) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().size(3840, 2160).seconds(2)));
    player->seek(1.0, MediaPlayer::SeekTolerance::Zero); // 30 pictures after the only key frame
    player->playImmediately(1.0);
    EXPECT_LT(largestLeadUntilTheEnd(*player), 0.1);
}

TEST(MediaPlayerTest, AVariableRateClipKeepsItsGapInFull) {
    ClipMaker clips;
    auto player = silentPlayer();
    // Pictures from 0 to 0.47 s, none for 2 s, then pictures from 2.5 s on. Matroska keeps the
    // gap (an MP4 made by the ffmpeg tool fills it with repeated pictures).
    load(*player,
         clips.make(Spec()
                        .graph(QStringLiteral(
                            "testsrc2=size=%1:rate=%2,setpts='if(gte(N,15),PTS+2/TB,PTS)'"))
                        .container(QStringLiteral("mkv"))
                        .seconds(3.5)));
    player->playImmediately(1.0);
    EXPECT_LT(largestLeadUntilTheEnd(*player), 0.1);
}

TEST(MediaPlayerTest, AnExactSeekShowsThePictureOfThatTime) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(2.0)));
    std::optional<bool> result;
    player->seek(1.0, MediaPlayer::SeekTolerance::Zero,
                 [&](bool isFinished) { result = isFinished; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
    const auto frame = player->frameForItemTime(player->currentTime());
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->time, 1.0, 1e-6);
}

TEST(MediaPlayerTest, AKeyFrameSeekLandsOnTheKeyFrameBefore) {
    ClipMaker clips;
    auto player = silentPlayer();
    // One key frame at the start: the nearest key frame before 1.5 s is the first
    // picture.
    load(*player, clips.make(Spec().seconds(2.0)));
    std::optional<bool> result;
    player->seek(1.5, MediaPlayer::SeekTolerance::Default,
                 [&](bool isFinished) { result = isFinished; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);
    ASSERT_NE(player->frameForItemTime(0), nullptr);
}

TEST(MediaPlayerTest, ALaterSeekFinishesTheEarlierOneUnfinished) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(2.0)));
    std::vector<bool> results;
    player->seek(0.5, MediaPlayer::SeekTolerance::Zero,
                 [&](bool isFinished) { results.push_back(isFinished); });
    player->seek(1.0, MediaPlayer::SeekTolerance::Zero,
                 [&](bool isFinished) { results.push_back(isFinished); });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST(MediaPlayerTest, TheEndIsToldOnceAndASeekToTheStartLoops) {
    ClipMaker clips;
    auto player = silentPlayer();
    const auto item = load(*player, clips.make(Spec().seconds(0.4)));
    int ends = 0;
    QObject::connect(player.get(), &MediaPlayer::itemDidPlayToEnd, [&](MediaItem* ended) {
        EXPECT_EQ(ended, item.get());
        ++ends;
    });
    player->play();
    EXPECT_EQ(player->reachedEnd(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return ends == 1; }));
    EXPECT_EQ(player->rate(), 0.0) << "the player stands at the end";
    EXPECT_NEAR(player->currentTime(), 0.4, 0.05);
    EXPECT_EQ(player->reachedEnd(), QString()) << "kept for a reader that was not listening";
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(ends, 1);

    // What a looping deck does at the end.
    player->seek(0, MediaPlayer::SeekTolerance::Default);
    player->play();
    EXPECT_LT(player->currentTime(), 0.1);
    EXPECT_EQ(player->reachedEnd(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return ends == 2; }));
    player->replaceCurrentItem(nullptr);
    EXPECT_EQ(player->reachedEnd(), std::nullopt);
}

TEST(MediaPlayerTest, PlayImmediatelyFromAnotherThreadStartsWhileTheMainThreadIsBlocked) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(2.0)));
    ASSERT_TRUE(MediaTesting::preroll(*player));
    ASSERT_NE(player->frameForItemTime(0), nullptr);

    // The main thread stays blocked in join() while the other thread starts and
    // watches.
    double timeSeen = 0;
    double pictureSeen = 0;
    std::thread midi([&] {
        player->playImmediately(1.0);
        const double start = HostClock::seconds();
        while (HostClock::seconds() - start < 0.5) {
            if (const auto frame = player->frameForItemTime(player->currentTime()))
                pictureSeen = frame->time;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        timeSeen = player->currentTime();
    });
    midi.join();
    EXPECT_GT(timeSeen, 0.4);
    EXPECT_GT(pictureSeen, 0.2);
}

TEST(MediaPlayerTest, APlayWaitsForTheFirstPictureOfANewItem) {
    ClipMaker clips;
    auto player = silentPlayer();
    auto item = std::make_shared<MediaItem>(clips.make(Spec().seconds(1.0)));
    player->replaceCurrentItem(item);
    player->play();
    EXPECT_EQ(player->rate(), 1.0);
    EXPECT_EQ(player->currentTime(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return player->currentTime() > 0.1; }));
    EXPECT_EQ(item->status(), MediaItem::Status::ReadyToPlay);
}

TEST(MediaPlayerTest, ReplacingTheItemFinishesAPendingPrerollUnfinished) {
    ClipMaker clips;
    auto player = silentPlayer();
    const QString path = clips.make(Spec().seconds(0.5));
    load(*player, path);
    std::optional<bool> result;
    player->preroll(1.0, [&](bool isFinished) { result = isFinished; });
    player->replaceCurrentItem(std::make_shared<MediaItem>(path));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

TEST(MediaPlayerTest, ThePeriodicTimeObserverReportsOnTheMainThreadWhilePlaying) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(2.0)));
    std::vector<double> times;
    const int token = player->addPeriodicTimeObserver(0.05, [&](double time) {
        EXPECT_TRUE(isMainThread());
        times.push_back(time);
    });
    waitUntil([] { return false; }, 150);
    EXPECT_TRUE(times.empty()) << "nothing is reported while the player stands";
    player->play();
    // A loaded machine may report the start time a few times before the first picture lets
    // the clock run; what matters is that reports keep coming and the time moves on.
    ASSERT_TRUE(waitUntil([&] { return times.size() >= 4 && times.back() > times.front(); }));
    player->removeTimeObserver(token);
    const size_t count = times.size();
    waitUntil([] { return false; }, 150);
    EXPECT_EQ(times.size(), count);
}

TEST(MediaPlayerTest, AClipWithSoundPlaysSilentlyOnTheHostClockWithoutAnOutput) {
    ClipMaker clips;
    auto player = silentPlayer();
    load(*player, clips.make(Spec().seconds(1.0).tone()));
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->currentTime() > 0.3; }));
    EXPECT_FALSE(player->isUsingAudioClock());
}

TEST(MediaPlayerTest, ThePlayableProbeAnswersOnTheMainThread) {
    ClipMaker clips;
    QObject context;
    std::vector<PlayableProbe::Result> results;
    auto collect = [&](const PlayableProbe::Result& result) {
        EXPECT_TRUE(isMainThread());
        results.push_back(result);
    };
    PlayableProbe::load(clips.make(Spec().rate("50").seconds(0.5)), &context, collect);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0].isPlayable);
    EXPECT_DOUBLE_EQ(results[0].nominalFrameRate, 50.0);
    PlayableProbe::load(clips.path("missing.mp4"), &context, collect);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1].isPlayable);
    EXPECT_EQ(results[1].errorText, "The file does not exist.");
}
