/*
 * Exercises the playback model together with the settings store behind it. A model reads its
 * settings from the store while it is built, and its setters write to that store, so many tests
 * plant a value or call a setter and then build a second model on the same store to see what it
 * reads. Notification counters and a spy on the store show how often a call reports or writes. The
 * remaining tests cover the event log, the time text, clip states and the idle image, whose
 * visibility depends on an image, a setting and whether anything has played.
 */
#include "ModelFixture.h"
#include "ModelNotifications.h"
#include "platform/Bookmark.h"
#include "support/FakeAudioOutputDeviceList.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <limits>
#include <sys/stat.h>

namespace {

class VideoPlayerModelTest : public ModelFixture {};

TEST_F(VideoPlayerModelTest, FirstLaunchGivesTheDefaultsAndStoresOnlyTheAudioChoices) {
    VideoPlayerModel& m = model();
    EXPECT_EQ(m.audio().volume(), 1.0);
    EXPECT_FALSE(m.audio().isMuted());
    EXPECT_EQ(m.audio().selectedAudioDeviceID(), QString());
    EXPECT_FALSE(m.settings().autoArmNext());
    EXPECT_TRUE(m.settings().confirmBlackout());
    EXPECT_FALSE(m.settings().showFallbackAfterFirstPlay());
    EXPECT_FALSE(m.settings().isCrossfadeEnabled());
    EXPECT_EQ(m.settings().crossfadeDuration(), 500);
    EXPECT_TRUE(m.settings().optimizeOnImport());
    EXPECT_EQ(m.settings().globalStopNote(), std::nullopt);
    EXPECT_EQ(m.settings().stopFadeOutDuration(), 200);
    EXPECT_EQ(m.settings().videoLatencyOffset(), 0);
    EXPECT_EQ(m.state().activeDeck(), ActiveDeck::A);
    EXPECT_EQ(m.state().opacityA(), 1);
    EXPECT_EQ(m.state().opacityB(), 0);
    EXPECT_EQ(m.state().masterOpacity(), 1);
    EXPECT_EQ(m.state().logoOpacity(), 1);
    EXPECT_FALSE(m.state().isPlaying());
    EXPECT_TRUE(m.setlist().songs().isEmpty());
    EXPECT_TRUE(m.eventLog().logHistory().isEmpty());
    EXPECT_TRUE(m.stage().fallbackImage().isNull());
    EXPECT_EQ(m.project().loadedProjectName(), std::nullopt);

    // The test reads the file itself and not the store, so the values have to reach the disk
    // first.
    ASSERT_TRUE(defaults.flush());
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the whole object makes any further key fail the test: a default that is merely
    // read, such as the crossfade duration of 500, must not end up in the file.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object(),
              (QJsonObject{{"audioVolume", 1.0},
                           {"isAudioMuted", false},
                           {"selectedAudioDeviceID", QString()}}));
}

// Each row plants one raw JSON value, builds a model on it and reads one setting back. A value of
// the wrong type is dropped, not converted: 0 under optimizeOnImport gives the default true, where
// a conversion to bool would give false.
TEST_F(VideoPlayerModelTest, StoredSettingsOfTheWrongTypeReadAsTheirDefaults) {
    struct Case {
        const char* key;
        QJsonValue stored;
        // Returns a QVariant so that switches, numbers and texts fit in one table and compare with
        // the same line of code.
        std::function<QVariant(const VideoPlayerModel&)> field;
        QVariant expected;
    };
    // Gives an empty optional a text of its own, so that note 0 and no note stay distinct in the
    // comparison.
    const auto note = [](const VideoPlayerModel& m) {
        return m.settings().globalStopNote() ? QVariant(*m.settings().globalStopNote())
                                             : QVariant(QStringLiteral("none"));
    };
    // Several keys appear with both a good and a bad value, so a setting that ignored the store
    // altogether would fail too. For the stop note, 60.5 is not whole and 1e12 is far beyond a
    // 32-bit integer; both read as no note, neither rounded nor cut to fit.
    const std::vector<Case> cases{
        {"confirmBlackout", false, [](auto& m) { return QVariant(m.settings().confirmBlackout()); },
         false},
        {"confirmBlackout", "no", [](auto& m) { return QVariant(m.settings().confirmBlackout()); },
         true},
        {"optimizeOnImport", 0, [](auto& m) { return QVariant(m.settings().optimizeOnImport()); },
         true},
        {"autoArmNext", true, [](auto& m) { return QVariant(m.settings().autoArmNext()); }, true},
        {"autoArmNext", "true", [](auto& m) { return QVariant(m.settings().autoArmNext()); },
         false},
        {"isAudioMuted", 1, [](auto& m) { return QVariant(m.audio().isMuted()); }, false},
        {"isCrossfadeEnabled", true,
         [](auto& m) { return QVariant(m.settings().isCrossfadeEnabled()); }, true},
        {"audioVolume", 0.25, [](auto& m) { return QVariant(m.audio().volume()); }, 0.25},
        {"audioVolume", "loud", [](auto& m) { return QVariant(m.audio().volume()); }, 1.0},
        {"crossfadeDuration", 750,
         [](auto& m) { return QVariant(m.settings().crossfadeDuration()); }, 750.0},
        {"stopFadeOutDuration", QJsonArray{},
         [](auto& m) { return QVariant(m.settings().stopFadeOutDuration()); }, 200.0},
        {"videoLatencyOffset", 0.08,
         [](auto& m) { return QVariant(m.settings().videoLatencyOffset()); }, 0.08},
        {"selectedAudioDeviceID", 5,
         [](auto& m) { return QVariant(m.audio().selectedAudioDeviceID()); }, QString()},
        {"globalStopNote", 0, note, 0},
        {"globalStopNote", 60.5, note, QStringLiteral("none")},
        {"globalStopNote", "60", note, QStringLiteral("none")},
        {"globalStopNote", 1e12, note, QStringLiteral("none")},
    };
    for (const Case& row : cases) {
        // QJsonDocument takes an array or an object but no bare value, so the value is wrapped in
        // a one-element array to be printed.
        SCOPED_TRACE(
            QStringLiteral("%1 = %2")
                .arg(QLatin1String(row.key),
                     QString::fromUtf8(
                         QJsonDocument(QJsonArray{row.stored}).toJson(QJsonDocument::Compact)))
                .toStdString());
        // A folder and store for each row keep one row's key from reaching the next.
        QTemporaryDir folder;
        UserDefaults store(folder.filePath(QStringLiteral("defaults.json")));
        // Has to come before the model is built, since the model picks the value up during
        // construction.
        store.setJson(QLatin1String(row.key), row.stored);
        const VideoPlayerModel m(store);
        EXPECT_EQ(row.field(m), row.expected);
        // Reading never writes a setting back (the audio choices aside).
        if (!QLatin1String(row.key).startsWith(QLatin1String("audio")) &&
            QLatin1String(row.key) != QLatin1String("isAudioMuted") &&
            QLatin1String(row.key) != QLatin1String("selectedAudioDeviceID")) {
            // A rejected value therefore stays as it was: "no" under confirmBlackout is still "no"
            // after the model has read it as true. The audio keys are left out because building a
            // model stores them, which replaces a value such as "loud".
            EXPECT_EQ(store.jsonValue(QLatin1String(row.key)), row.stored);
        }
    }
}

// Setters do not compare with the current value first, so a caller can count on one notification
// and a write even when nothing differs.
TEST_F(VideoPlayerModelTest, EverySetterNotifiesAndStoresAtOnceEvenForTheSameValue) {
    VideoPlayerModel& m = model();
    const auto changes = countNotifications(m);
    // Created once the model exists, so the audio choices written while building it are not
    // counted. The first argument of the signal is the key.
    QSignalSpy writes(&defaults, &UserDefaults::valueChanged);

    m.settings().setCrossfadeDuration(500); // the value it already has
    EXPECT_EQ(changes->count(), 1);
    // An assertion that stops the test, because the next line reads the first recorded write and
    // needs one to be there.
    ASSERT_EQ(writes.count(), 1);
    EXPECT_EQ(writes.at(0).at(0).toString(), QStringLiteral("crossfadeDuration"));
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("crossfadeDuration")), 500);

    // Drops the crossfade write, so the list below holds just what setting the mute writes, in
    // order.
    writes.clear();
    m.audio().setIsMuted(true); // volume and mute are stored together
    QStringList written;
    for (const auto& write : writes)
        written.append(write.at(0).toString());
    EXPECT_EQ(written, (QStringList{"audioVolume", "isAudioMuted"}));

    // The values from here on differ from the defaults, for example 350 against 200 for the stop
    // fade, so a write that got lost would show as a default when read back.
    m.settings().setAutoArmNext(true);
    m.settings().setConfirmBlackout(false);
    m.settings().setShowFallbackAfterFirstPlay(true);
    m.settings().setIsCrossfadeEnabled(true);
    m.settings().setOptimizeOnImport(false);
    m.settings().setStopFadeOutDuration(350);
    m.settings().setVideoLatencyOffset(0.12);
    m.audio().setSelectedAudioDeviceID(QStringLiteral("usb-card"));
    m.audio().setVolume(0.5);
    // Read back on a machine where the chosen device is connected.
    auto devices = std::make_shared<FakeAudioOutputDeviceList>();
    devices->list = {{QStringLiteral("usb-card"), QStringLiteral("USB"), 2}};
    // Built on the same store with no flush in between: the setters must have put their values
    // there by the time they returned.
    const VideoPlayerModel reread(defaults, {&HostClock::shared(), {}, devices});
    EXPECT_TRUE(reread.settings().autoArmNext());
    EXPECT_FALSE(reread.settings().confirmBlackout());
    EXPECT_TRUE(reread.settings().showFallbackAfterFirstPlay());
    EXPECT_TRUE(reread.settings().isCrossfadeEnabled());
    EXPECT_FALSE(reread.settings().optimizeOnImport());
    EXPECT_EQ(reread.settings().stopFadeOutDuration(), 350);
    EXPECT_EQ(reread.settings().videoLatencyOffset(), 0.12);
    EXPECT_EQ(reread.audio().selectedAudioDeviceID(), QStringLiteral("usb-card"));
    EXPECT_EQ(reread.audio().volume(), 0.5);
    EXPECT_TRUE(reread.audio().isMuted());
}

// Zero counts as false where a number is tested, so this guards against code that mistakes note 0
// for no note, both when writing and when reading back.
TEST_F(VideoPlayerModelTest, GlobalStopNoteZeroIsANoteAndNoneRemovesTheKey) {
    model().settings().setGlobalStopNote(0);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("globalStopNote")), 0);
    EXPECT_EQ(VideoPlayerModel(defaults).settings().globalStopNote(), 0);

    model().settings().setGlobalStopNote(std::nullopt);
    // No note is stored as a missing key, not as null or a special number.
    EXPECT_FALSE(defaults.contains(QStringLiteral("globalStopNote")));
    EXPECT_EQ(VideoPlayerModel(defaults).settings().globalStopNote(), std::nullopt);
}

TEST_F(VideoPlayerModelTest, TheEventLogKeepsTheNewestHundredNewestFirst) {
    VideoPlayerModel& m = model();
    for (int i = 0; i < 100; ++i)
        m.appendLog(QStringLiteral("line %1").arg(i), i % 2 == 0);
    const auto changes = countNotifications(m);
    m.appendLog(QStringLiteral("line 100"));
    EXPECT_EQ(changes->count(), 2); // the insertion, then the trim
    ASSERT_EQ(m.eventLog().logHistory().size(), 100);
    EXPECT_EQ(m.eventLog().logHistory().first().message, QStringLiteral("line 100"));
    EXPECT_FALSE(m.eventLog().logHistory().first().isError);
    EXPECT_EQ(m.eventLog().logHistory().last().message, QStringLiteral("line 1"));
    EXPECT_NE(m.eventLog().logHistory().at(0).id, m.eventLog().logHistory().at(1).id);
    // Checks the form alone, as the time depends on when the test runs: hours 00 to 23, minutes
    // and seconds 00 to 59, and nothing before or after.
    const QRegularExpression clock(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    EXPECT_TRUE(clock.match(m.eventLog().logHistory().first().timestamp).hasMatch())
        << m.eventLog().logHistory().first().timestamp.toStdString();

    m.eventLog().clearLogHistory();
    EXPECT_TRUE(m.eventLog().logHistory().isEmpty());
}

TEST(VideoPlayerModelFormatTime, ShowsMinutesAndSeconds) {
    // Fractions are cut toward zero, so 59.99 stays "00:59" and -0.5 loses its sign. Minutes run
    // on past an hour: 3725 is 62 * 60 + 5. A negative time carries one sign in front, so -65 is
    // "-01:05". The huge value is held at 9.2e18 seconds, just within a 64-bit integer, which is
    // 153333333333333333 minutes and 20 seconds. Values that are not finite read as zero.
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

// The copy keeps the id of the first song, so the list has a duplicate; the search stops at the
// first match and leaves the twin idle.
TEST_F(VideoPlayerModelTest, ClipStateChangesTheFirstSongWithTheIdOnly) {
    Song first;
    Song twin = first; // two songs sharing one id
    Song other;
    model().setlist().setSongs({first, twin, other});
    const auto changes = countNotifications(model());

    model().setlist().setClipState(first.id, ClipState::armed);
    EXPECT_EQ(changes->count(), 1);
    EXPECT_EQ(song(0).state, ClipState::armed);
    EXPECT_EQ(song(1).state, ClipState::idle);

    // A new random id matches no song, so nothing changes and the count stays at 1.
    model().setlist().setClipState(QUuid::createUuid(), ClipState::playing);
    EXPECT_EQ(changes->count(), 1);
}

// The image is loaded while a model is built, so each step stores a bookmark and then builds
// another model. A failed load leaves a null image.
TEST_F(VideoPlayerModelTest, LoadsTheIdleImageFromItsBookmarkAndStaysQuietWhenItFails) {
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(path));
    defaults.setData(StageState::fallbackBookmarkKey, *Bookmark::create(QUrl::fromLocalFile(path)));
    const VideoPlayerModel withImage(defaults);
    EXPECT_EQ(withImage.stage().fallbackImage().size(), QSize(8, 4));
    EXPECT_EQ(withImage.stage().fallbackImage().pixelColor(0, 0), QColor(Qt::red));
    // Access to the bookmarked file must not stay open once the image is in memory.
    EXPECT_EQ(Bookmark::accessCount(QUrl::fromLocalFile(path)), 0);

    // The name ends in .png but the content is text, so the file opens and it is the decoding that
    // fails.
    const QUrl notAnImage = makeFile(QStringLiteral("notes.png"), "plain text");
    defaults.setData(StageState::fallbackBookmarkKey, *Bookmark::create(notAnImage));
    EXPECT_TRUE(VideoPlayerModel(defaults).stage().fallbackImage().isNull());

    // A FIFO where the picture was: nothing waits for a writer.
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, which would
    // hang the model's construction and this test with it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    defaults.setData(StageState::fallbackBookmarkKey, *Bookmark::create(QUrl::fromLocalFile(fifo)));
    EXPECT_TRUE(VideoPlayerModel(defaults).stage().fallbackImage().isNull());

    // The bookmark is made while the picture still exists and the file is removed afterwards, so
    // it is the loading that meets the missing file.
    defaults.setData(StageState::fallbackBookmarkKey, *Bookmark::create(QUrl::fromLocalFile(path)));
    QFile::remove(path);
    const VideoPlayerModel withoutFile(defaults);
    EXPECT_TRUE(withoutFile.stage().fallbackImage().isNull());
    // A missing picture leaves no entry in the event log either.
    EXPECT_TRUE(withoutFile.eventLog().logHistory().isEmpty());
}

// The steps build on each other and change one condition at a time: first the image, then the
// setting that hides it until something has played, then the first play that brings it back.
TEST_F(VideoPlayerModelTest, TheIdleImageWaitsForTheFirstPlayOnlyWhenAskedTo) {
    VideoPlayerModel& m = model();
    EXPECT_FALSE(m.stage().showsFallbackImage()); // no image
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    m.stage().setFallbackImage(image);
    EXPECT_TRUE(m.stage().showsFallbackImage());
    m.settings().setShowFallbackAfterFirstPlay(true);
    EXPECT_FALSE(m.stage().showsFallbackImage());
    m.stage().setHasPlayedAtLeastOnce(true);
    EXPECT_TRUE(m.stage().showsFallbackImage());
}

} // namespace
