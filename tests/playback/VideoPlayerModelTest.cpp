#include "ModelFixture.h"
#include "platform/Bookmark.h"
#include "support/FakeAudioOutputDeviceList.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <limits>

namespace {

class VideoPlayerModelTest : public ModelFixture {};

TEST_F(VideoPlayerModelTest, FirstLaunchGivesTheDefaultsAndStoresOnlyTheAudioChoices) {
    VideoPlayerModel& m = model();
    EXPECT_EQ(m.volume(), 1.0);
    EXPECT_FALSE(m.isMuted());
    EXPECT_EQ(m.selectedAudioDeviceID(), QString());
    EXPECT_FALSE(m.autoArmNext());
    EXPECT_TRUE(m.confirmBlackout());
    EXPECT_FALSE(m.showFallbackAfterFirstPlay());
    EXPECT_FALSE(m.isCrossfadeEnabled());
    EXPECT_EQ(m.crossfadeDuration(), 500);
    EXPECT_TRUE(m.optimizeOnImport());
    EXPECT_EQ(m.globalStopNote(), std::nullopt);
    EXPECT_EQ(m.stopFadeOutDuration(), 200);
    EXPECT_EQ(m.videoLatencyOffset(), 0);
    EXPECT_EQ(m.activeDeck(), ActiveDeck::A);
    EXPECT_EQ(m.opacityA(), 1);
    EXPECT_EQ(m.opacityB(), 0);
    EXPECT_EQ(m.masterOpacity(), 1);
    EXPECT_EQ(m.logoOpacity(), 1);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_TRUE(m.songs().isEmpty());
    EXPECT_TRUE(m.logHistory().isEmpty());
    EXPECT_TRUE(m.fallbackImage().isNull());
    EXPECT_EQ(m.loadedProjectName(), std::nullopt);

    ASSERT_TRUE(defaults.flush());
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object(),
              (QJsonObject{{"audioVolume", 1.0},
                           {"isAudioMuted", false},
                           {"selectedAudioDeviceID", QString()}}));
}

TEST_F(VideoPlayerModelTest, StoredSettingsOfTheWrongTypeReadAsTheirDefaults) {
    struct Case {
        const char* key;
        QJsonValue stored;
        std::function<QVariant(const VideoPlayerModel&)> field;
        QVariant expected;
    };
    const auto note = [](const VideoPlayerModel& m) {
        return m.globalStopNote() ? QVariant(*m.globalStopNote())
                                  : QVariant(QStringLiteral("none"));
    };
    const std::vector<Case> cases{
        {"confirmBlackout", false, [](auto& m) { return QVariant(m.confirmBlackout()); }, false},
        {"confirmBlackout", "no", [](auto& m) { return QVariant(m.confirmBlackout()); }, true},
        {"optimizeOnImport", 0, [](auto& m) { return QVariant(m.optimizeOnImport()); }, true},
        {"autoArmNext", true, [](auto& m) { return QVariant(m.autoArmNext()); }, true},
        {"autoArmNext", "true", [](auto& m) { return QVariant(m.autoArmNext()); }, false},
        {"isAudioMuted", 1, [](auto& m) { return QVariant(m.isMuted()); }, false},
        {"isCrossfadeEnabled", true, [](auto& m) { return QVariant(m.isCrossfadeEnabled()); },
         true},
        {"audioVolume", 0.25, [](auto& m) { return QVariant(m.volume()); }, 0.25},
        {"audioVolume", "loud", [](auto& m) { return QVariant(m.volume()); }, 1.0},
        {"crossfadeDuration", 750, [](auto& m) { return QVariant(m.crossfadeDuration()); }, 750.0},
        {"stopFadeOutDuration", QJsonArray{},
         [](auto& m) { return QVariant(m.stopFadeOutDuration()); }, 200.0},
        {"videoLatencyOffset", 0.08, [](auto& m) { return QVariant(m.videoLatencyOffset()); },
         0.08},
        {"selectedAudioDeviceID", 5, [](auto& m) { return QVariant(m.selectedAudioDeviceID()); },
         QString()},
        {"globalStopNote", 0, note, 0},
        {"globalStopNote", 60.5, note, QStringLiteral("none")},
        {"globalStopNote", "60", note, QStringLiteral("none")},
        {"globalStopNote", 1e12, note, QStringLiteral("none")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 = %2")
                .arg(QLatin1String(row.key),
                     QString::fromUtf8(
                         QJsonDocument(QJsonArray{row.stored}).toJson(QJsonDocument::Compact)))
                .toStdString());
        QTemporaryDir folder;
        UserDefaults store(folder.filePath(QStringLiteral("defaults.json")));
        store.setJson(QLatin1String(row.key), row.stored);
        const VideoPlayerModel m(store);
        EXPECT_EQ(row.field(m), row.expected);
        // Reading never writes a setting back (the audio choices aside).
        if (!QLatin1String(row.key).startsWith(QLatin1String("audio")) &&
            QLatin1String(row.key) != QLatin1String("isAudioMuted") &&
            QLatin1String(row.key) != QLatin1String("selectedAudioDeviceID")) {
            EXPECT_EQ(store.jsonValue(QLatin1String(row.key)), row.stored);
        }
    }
}

TEST_F(VideoPlayerModelTest, EverySetterNotifiesAndStoresAtOnceEvenForTheSameValue) {
    VideoPlayerModel& m = model();
    QSignalSpy changes(&m, &VideoPlayerModel::changed);
    QSignalSpy writes(&defaults, &UserDefaults::valueChanged);

    m.setCrossfadeDuration(500); // the value it already has
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(writes.count(), 1);
    EXPECT_EQ(writes.at(0).at(0).toString(), QStringLiteral("crossfadeDuration"));
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("crossfadeDuration")), 500);

    writes.clear();
    m.setIsMuted(true); // volume and mute are stored together
    QStringList written;
    for (const auto& write : writes)
        written.append(write.at(0).toString());
    EXPECT_EQ(written, (QStringList{"audioVolume", "isAudioMuted"}));

    m.setAutoArmNext(true);
    m.setConfirmBlackout(false);
    m.setShowFallbackAfterFirstPlay(true);
    m.setIsCrossfadeEnabled(true);
    m.setOptimizeOnImport(false);
    m.setStopFadeOutDuration(350);
    m.setVideoLatencyOffset(0.12);
    m.setSelectedAudioDeviceID(QStringLiteral("usb-card"));
    m.setVolume(0.5);
    // Read back on a machine where the chosen device is connected.
    auto devices = std::make_shared<FakeAudioOutputDeviceList>();
    devices->list = {{QStringLiteral("usb-card"), QStringLiteral("USB"), 2}};
    const VideoPlayerModel reread(defaults, {&HostClock::shared(), {}, devices});
    EXPECT_TRUE(reread.autoArmNext());
    EXPECT_FALSE(reread.confirmBlackout());
    EXPECT_TRUE(reread.showFallbackAfterFirstPlay());
    EXPECT_TRUE(reread.isCrossfadeEnabled());
    EXPECT_FALSE(reread.optimizeOnImport());
    EXPECT_EQ(reread.stopFadeOutDuration(), 350);
    EXPECT_EQ(reread.videoLatencyOffset(), 0.12);
    EXPECT_EQ(reread.selectedAudioDeviceID(), QStringLiteral("usb-card"));
    EXPECT_EQ(reread.volume(), 0.5);
    EXPECT_TRUE(reread.isMuted());
}

TEST_F(VideoPlayerModelTest, GlobalStopNoteZeroIsANoteAndNoneRemovesTheKey) {
    model().setGlobalStopNote(0);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("globalStopNote")), 0);
    EXPECT_EQ(VideoPlayerModel(defaults).globalStopNote(), 0);

    model().setGlobalStopNote(std::nullopt);
    EXPECT_FALSE(defaults.contains(QStringLiteral("globalStopNote")));
    EXPECT_EQ(VideoPlayerModel(defaults).globalStopNote(), std::nullopt);
}

TEST_F(VideoPlayerModelTest, TheEventLogKeepsTheNewestHundredNewestFirst) {
    VideoPlayerModel& m = model();
    for (int i = 0; i < 100; ++i)
        m.appendLog(QStringLiteral("line %1").arg(i), i % 2 == 0);
    QSignalSpy changes(&m, &VideoPlayerModel::changed);
    m.appendLog(QStringLiteral("line 100"));
    EXPECT_EQ(changes.count(), 2); // the insertion, then the trim
    ASSERT_EQ(m.logHistory().size(), 100);
    EXPECT_EQ(m.logHistory().first().message, QStringLiteral("line 100"));
    EXPECT_FALSE(m.logHistory().first().isError);
    EXPECT_EQ(m.logHistory().last().message, QStringLiteral("line 1"));
    EXPECT_NE(m.logHistory().at(0).id, m.logHistory().at(1).id);
    const QRegularExpression clock(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    EXPECT_TRUE(clock.match(m.logHistory().first().timestamp).hasMatch())
        << m.logHistory().first().timestamp.toStdString();

    m.clearLogHistory();
    EXPECT_TRUE(m.logHistory().isEmpty());
}

TEST(VideoPlayerModelFormatTime, ShowsMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {std::numeric_limits<double>::infinity(), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {0, "00:00"},
        {59.99, "00:59"},
        {60, "01:00"},
        {3725, "62:05"},
        {6000, "100:00"},
        {-0.5, "00:00"},
        {-65, "-01:05"},
        {1e300, "153333333333333333:20"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(VideoPlayerModel::formatTime(row.seconds), QLatin1String(row.text));
    }
}

TEST_F(VideoPlayerModelTest, ClipStateChangesTheFirstSongWithTheIdOnly) {
    Song first;
    Song twin = first; // two songs sharing one id
    Song other;
    model().setSongs({first, twin, other});
    QSignalSpy changes(&model(), &VideoPlayerModel::changed);

    model().setClipState(first.id, ClipState::armed);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(song(0).state, ClipState::armed);
    EXPECT_EQ(song(1).state, ClipState::idle);

    model().setClipState(QUuid::createUuid(), ClipState::playing);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(VideoPlayerModelTest, LoadsTheIdleImageFromItsBookmarkAndStaysQuietWhenItFails) {
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(path));
    defaults.setData(VideoPlayerModel::fallbackBookmarkKey,
                     *Bookmark::create(QUrl::fromLocalFile(path)));
    const VideoPlayerModel withImage(defaults);
    EXPECT_EQ(withImage.fallbackImage().size(), QSize(8, 4));
    EXPECT_EQ(withImage.fallbackImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Bookmark::accessCount(QUrl::fromLocalFile(path)), 0);

    const QUrl notAnImage = makeFile(QStringLiteral("notes.png"), "plain text");
    defaults.setData(VideoPlayerModel::fallbackBookmarkKey, *Bookmark::create(notAnImage));
    EXPECT_TRUE(VideoPlayerModel(defaults).fallbackImage().isNull());

    defaults.setData(VideoPlayerModel::fallbackBookmarkKey,
                     *Bookmark::create(QUrl::fromLocalFile(path)));
    QFile::remove(path);
    const VideoPlayerModel withoutFile(defaults);
    EXPECT_TRUE(withoutFile.fallbackImage().isNull());
    EXPECT_TRUE(withoutFile.logHistory().isEmpty());
}

TEST_F(VideoPlayerModelTest, TheIdleImageWaitsForTheFirstPlayOnlyWhenAskedTo) {
    VideoPlayerModel& m = model();
    EXPECT_FALSE(m.showsFallbackImage()); // no image
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    m.setFallbackImage(image);
    EXPECT_TRUE(m.showsFallbackImage());
    m.setShowFallbackAfterFirstPlay(true);
    EXPECT_FALSE(m.showsFallbackImage());
    m.setHasPlayedAtLeastOnce(true);
    EXPECT_TRUE(m.showsFallbackImage());
}

} // namespace
