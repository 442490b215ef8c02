/*
 * Checks the remote control's status document and dashboard page against a real player model, and
 * in part a real audio engine on a fake input. Commands and model changes go in, `gatherStatus`
 * takes a snapshot, and `statusJson` and `dashboardPage` serve it until the next change. Exact
 * JSON text is compared where escaping matters, parsed JSON elsewhere. The last tests cover the
 * text helpers for JSON strings, uptime and HTML on their own.
 */
#include "services/PlaybackRemoteControl.h"

#include "audio/AudioReactiveEngine.h"
#include "platform/AppIdentity.h"
#include "platform/JsonReader.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "services/DashboardPage.h"
#include "services/HealthPayload.h"
#include "services/JsonStringLiteral.h"
#include "support/FakeAudioInputCapture.h"
#include "support/TemporaryDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace {

Song generatorSong(const QString& name, int note) {
    Song song;
    song.name = name;
    song.note = note;
    song.generatorType = GeneratorType::plasma;
    return song;
}

// The status document and the dashboard page as the server's thread reads them, once the main
// thread has gathered the status.
QByteArray statusOf(RemoteControl& control) {
    // Gathering has to come first: after a change there is nothing to read until then. An empty
    // result makes the callers' checks fail rather than crash.
    control.gatherStatus();
    return control.statusJson().value_or(QByteArray());
}
QByteArray pageOf(RemoteControl& control) {
    control.gatherStatus();
    return control.dashboardPage().value_or(QByteArray());
}

// The document with its clock-dependent values made fixed.
QByteArray withoutClock(QByteArray json) {
    // Only the timestamp is replaced; its pattern accepts digits, dashes, colons and the T, with a
    // closing Z.
    return QString::fromUtf8(json)
        .replace(QRegularExpression(QStringLiteral(R"("timestamp":"[0-9T:-]+Z")")),
                 QStringLiteral(R"("timestamp":"T")"))
        .toUtf8();
}

} // namespace

// Three controls differ in what they are linked to: nothing, the model, or the model and the audio
// engine. The links are plain pointers to members, so the model must be declared before `control`,
// and the engine before `withAudio`.
class PlaybackRemoteControlTest : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    VideoPlayerModel model{defaults.store};
    PlaybackRemoteControl unlinked;
    PlaybackRemoteControl control{modelOnly()};
    FakeAudioInputCapture capture;
    AudioReactiveEngine engine{defaults.store, capture};
    EffectManager effects{defaults.store};
    PlaybackRemoteControl withAudio{modelAndLiveAudio()};

    RemoteLinks modelOnly() {
        RemoteLinks links;
        links.videoModel = &model;
        return links;
    }
    RemoteLinks modelAndLiveAudio() {
        RemoteLinks links = modelOnly();
        links.audioReactiveEngine = &engine;
        return links;
    }
};

TEST_F(PlaybackRemoteControlTest, WithNothingLinkedTheStatusHoldsOnlyTheFallbacks) {
    // The keys stand in alphabetical order, and the whole text is compared, so a new, missing or
    // moved key fails here. Optional values such as `lastTrigger` and `armedSongName` are left out
    // rather than written as null.
    const QByteArray expected =
        R"({"appName":)" +
        JsonStringLiteral::write(appDisplayName(), JsonStringLiteral::Escape::slash) +
        R"(,"audioReactiveActive":false,"isLive":false,"isMuted":false,"isPlaying":false,)"
        R"("isSyphonOnly":false,"midiSourceCount":0,"midiSourceNames":[],"oscEnabled":false,)"
        R"("oscListening":false,"songCount":0,"songs":[],"syphonEnabled":false,)"
        R"("syphonHasClients":false,"timestamp":"T","uptimeSeconds":0,"version":)" +
        JsonStringLiteral::write(appVersionString(), JsonStringLiteral::Escape::slash) + '}';
    EXPECT_EQ(withoutClock(statusOf(unlinked)), expected);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"("timestamp":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")"))
            .match(QString::fromUtf8(statusOf(unlinked)))
            .hasMatch());
    EXPECT_FALSE(unlinked.canArm());
    EXPECT_FALSE(unlinked.toggleMute());
    EXPECT_FALSE(unlinked.toggleLive());
}

TEST_F(PlaybackRemoteControlTest, TellsTheSongsAndTheLastTrigger) {
    Song first = generatorSong(QStringLiteral("AC/DC \"live\""), 60);
    // Both songs share note 60, so arming by that note has to pick the first in the setlist.
    model.setlist().setSongs({first, generatorSong(QStringLiteral("Second"), 60)});

    // No song has note 61, so the trigger is told by its number instead of a name.
    control.triggerNote(61);
    const QJsonObject status = QJsonDocument::fromJson(statusOf(control)).object();
    EXPECT_EQ(status.value(QStringLiteral("lastTrigger")).toString(), QStringLiteral("Note 61"));
    // The default of -1 tells a missing key from a real 0.
    EXPECT_EQ(status.value(QStringLiteral("lastTriggerSecondsAgo")).toInt(-1), 0);
    EXPECT_EQ(control.armNote(60), QStringLiteral("AC/DC \"live\""));
    // A note without a song arms nothing and leaves the earlier arming in place, as the status
    // below still shows the first song armed.
    EXPECT_EQ(control.armNote(7), std::nullopt);

    const QByteArray json = statusOf(control);
    // The id is written in upper case without braces, and the slash in the name is escaped while
    // the quotes get the usual backslash.
    const QByteArray firstEntry = R"({"id":")" +
                                  first.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() +
                                  R"(","isArmed":true,"isCurrent":false,"isGenerator":true,)"
                                  R"("name":"AC\/DC \"live\"","note":60})";
    EXPECT_TRUE(json.contains(firstEntry)) << json.constData();
    EXPECT_TRUE(json.contains(R"("armedSongName":"AC\/DC \"live\"")")) << json.constData();
    EXPECT_TRUE(json.contains(R"("songCount":2)"));
    EXPECT_EQ(control.toggleMute(), true);
    EXPECT_TRUE(model.audio().isMuted());
}

TEST_F(PlaybackRemoteControlTest, TellsWhetherTheLiveAudioIsCapturedAndFromWhichInput) {
    // Gathers anew at each call, so the checks before and after the start of the effects see
    // different snapshots.
    const auto status = [&] { return QJsonDocument::fromJson(statusOf(withAudio)).object(); };
    EXPECT_FALSE(status().value(QStringLiteral("audioReactiveActive")).toBool());
    engine.startEffects(effects);
    EXPECT_TRUE(status().value(QStringLiteral("audioReactiveActive")).toBool());
    EXPECT_EQ(status().value(QStringLiteral("audioInputDevice")).toString(),
              QStringLiteral("System Default"));
}

TEST_F(PlaybackRemoteControlTest, NoSongNameCanBreakTheDashboardPage) {
    // In HTML, a comment opener followed by a script tag inside a script changes how the parser
    // looks for the closing tag, so escaping only `</script>` would not be enough.
    const QString hostile = QStringLiteral("<!--<script></script>&\"");
    model.setlist().setSongs({generatorSong(hostile, 1)});
    const QByteArray page = pageOf(control);
    EXPECT_FALSE(page.contains(hostile.toUtf8()));
    // The one closing tag left is the page's own; a second would mean that the name had ended the
    // script early.
    EXPECT_EQ(page.count("</script>"), 1);
    EXPECT_TRUE(page.contains(R"(\u003c!--\u003cscript\u003e\u003c\/script\u003e\u0026\")"));
    // The page names no absolute web address, so it loads nothing from elsewhere by one.
    EXPECT_FALSE(page.contains("http"));
}

TEST_F(PlaybackRemoteControlTest, LongSongNamesKeepTheirStartAndEndInTheStatusAndThePage) {
    // The name is 15 characters longer than `longestText`: 8 in front of the dashes and 7 behind
    // them.
    const QString longName = QStringLiteral("Opening ") +
                             QString(JsonReader::longestText, QLatin1Char('-')) +
                             QStringLiteral(" finale");
    model.setlist().setSongs({generatorSong(longName, 60), generatorSong(longName, 61)});
    model.arming().armSong(model.setlist().songs().at(0).id);
    control.triggerNote(61);
    const QJsonObject status = QJsonDocument::fromJson(statusOf(control)).object();
    // The same long name reaches the document by three ways: the song list, the armed song and the
    // last trigger. Each has to be shortened, and a missing value would come out empty and fail
    // the size check.
    const QStringList names{
        status.value("songs").toArray().at(0).toObject().value("name").toString(),
        status.value("armedSongName").toString(), status.value("lastTrigger").toString()};
    for (const QString& name : names) {
        EXPECT_EQ(name.size(), HealthPayload::longestName) << name.toStdString();
        EXPECT_TRUE(name.startsWith("Opening ")) << name.toStdString();
        EXPECT_TRUE(name.endsWith(" finale")) << name.toStdString();
    }
    // Four long names are in the document, two in the list and two beside it, so this bound holds
    // only if they are shortened.
    EXPECT_LT(statusOf(control).size(), 2 * 1024);
    EXPECT_LT(pageOf(control).size(), statusOf(control).size() + 64 * 1024);
}

// Each change of what the status tells makes it unreadable off the main thread until it is
// gathered again, once, and the document then tells the change; reading it gathers nothing.
TEST_F(PlaybackRemoteControlTest, TheStatusIsGatheredOncePerChange) {
    const Song first = generatorSong(QStringLiteral("First"), 60);
    const Song second = generatorSong(QStringLiteral("Second"), 61);
    // The rows run in order on one model and build on each other. "rename" shows up as the armed
    // name because "arm" chose that song, "reorder" swaps the two songs of "setlist", and "remove"
    // takes index 2, which "insert" filled, bringing the count from 3 back to 2.
    const struct {
        const char* change;
        std::function<void()> make;
        QByteArray told;
    } cases[] = {
        {"setlist", [&] { model.setlist().setSongs({first, second}); }, R"("songCount":2)"},
        {"arm", [&] { model.arming().armSong(second.id); }, R"("armedSongName":"Second")"},
        {"rename",
         [&] { model.setlist().update(second.id, [](Song& song) { song.name = "Renamed"; }); },
         R"("armedSongName":"Renamed")"},
        {"reorder", [&] { model.setlist().swap(0, 1); }, R"("songs":[{"id":")" +
                                                            second.id.toByteArray(QUuid::WithoutBraces).toUpper()},
        {"insert", [&] { model.setlist().append(generatorSong(QStringLiteral("Third"), 62)); },
         R"("songCount":3)"},
        {"remove", [&] { model.setlist().removeAt(2); }, R"("songCount":2)"},
        {"play",
         [&] {
             // Two changes in one step still need just one gathering afterwards.
             model.state().setCurrentSong(first);
             model.state().setIsPlaying(true);
         },
         R"("isCurrent":true)"},
        {"mute", [&] { model.audio().setIsMuted(true); }, R"("isMuted":true)"},
        {"trigger", [&] { withAudio.triggerNote(7); }, R"("lastTrigger":"Note 7")"},
        {"live input", [&] { engine.startEffects(effects); }, R"("audioReactiveActive":true)"},
    };
    EXPECT_FALSE(withAudio.statusJson()) << "before it was ever gathered";
    withAudio.gatherStatus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The status must be readable before the change, or its absence afterwards would prove
        // nothing.
        ASSERT_TRUE(withAudio.statusJson());
        c.make();
        EXPECT_FALSE(withAudio.statusJson());
        EXPECT_FALSE(withAudio.dashboardPage());
        withAudio.gatherStatus();
        const QByteArray status = withAudio.statusJson().value_or(QByteArray());
        EXPECT_TRUE(status.contains(c.told)) << status.constData();
        EXPECT_EQ(withAudio.statusJson(), status) << "read again, as it was gathered";
    }
}

TEST(JsonStringLiteralTest, EscapesWhatJsonAndThePageNeed) {
    const struct {
        QString text;
        QByteArray plain;
        QByteArray slash;
    } cases[] = {
        {QString(), R"("")", R"("")"},
        {QStringLiteral("AC/DC"), R"("AC/DC")", R"("AC\/DC")"},
        {QStringLiteral("say \"hi\" \\ back"), R"("say \"hi\" \\ back")", R"("say \"hi\" \\ back")"},
        {QStringLiteral("tab\tline\nend\r\b\f\x01\x1f"), R"("tab\tline\nend\r\b\f\u0001\u001f")",
         R"("tab\tline\nend\r\b\f\u0001\u001f")"},
        {QStringLiteral("ünï 🎸 <b>&"), "\"ünï 🎸 <b>&\"", "\"ünï 🎸 <b>&\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonStringLiteral::write(c.text), c.plain) << c.text.toStdString();
        EXPECT_EQ(JsonStringLiteral::write(c.text, JsonStringLiteral::Escape::slash), c.slash)
            << c.text.toStdString();
    }
    EXPECT_EQ(JsonStringLiteral::withMarkupEscaped(R"({"a":"<\/script>&x","b":[1,true]})"),
              R"({"a":"\u003c\/script\u003e\u0026x","b":[1,true]})");
}

TEST(HealthPayloadTest, UptimeTextShowsHoursFromTheFirstHour) {
    // Seconds are cut off, not rounded: 3599 gives 59 whole minutes. 3720 is one hour and 120
    // seconds, hence "1h 2m", and hours do not turn into days, so 90000 / 3600 stays 25.
    const std::vector<std::pair<qint64, QString>> cases = {
        {59, "0m"}, {61, "1m"}, {3599, "59m"}, {3600, "1h 0m"}, {3720, "1h 2m"}, {90000, "25h 0m"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(HealthPayload::uptimeText(seconds), text) << seconds;
    // The single quote passes unchanged, so the result fits element text and attributes in double
    // quotes.
    EXPECT_EQ(DashboardPage::escapeHtml(QStringLiteral("a&<b>\"'")),
              QStringLiteral("a&amp;&lt;b&gt;&quot;'"));
}
