/*
 * Checks how OscTriggerSource turns OSC messages into trigger events and stops, and how its
 * settings are read, stored and applied to its server. Most message tests skip the network:
 * SourceFixture::receive calls handleMessage directly and then runs the main thread's events,
 * after which the results are in the fixture. The tests for switching on use real ports and wait
 * for the server's state. Stored settings are read when the source is built, so a test must fill
 * the store before it creates the fixture.
 */
#include "OscDatagram.h"
#include "OscTestPorts.h"

#include "platform/HostClock.h"
#include "support/LogCapture.h"
#include "support/RecordedEventLog.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "triggers/OscTriggerSource.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using State = OscServer::State;

// A source built over a store of its own, or over the given store as it stands, with the events
// and stops it produces and the lines it tells the event log.
struct SourceFixture {
    // Without a given store the fixture uses its own temporary one, which starts with no settings
    // from another test. A given store must outlive the fixture, which keeps only a reference to
    // it.
    explicit SourceFixture(UserDefaults* givenStore = nullptr)
        : store(givenStore ? *givenStore : settings.store), source(store, eventLog) {
        subscription = source.eventPublisher().subscribe(
            [this](const TriggerEvent& event) { events.push_back(event); });
        source.setStopHandler([this] { ++stops; });
    }

    // A message as the receive thread hands it on, and the main thread's next turn.
    void receive(const QString& address, const std::vector<OscArgument>& arguments) {
        source.handleMessage(address, arguments, arrival);
        QCoreApplication::processEvents();
    }

    // The arrival time of the messages the tests hand to the source themselves.
    const double arrival = HostClock::seconds();
    // Members are built in the order of their declaration: settings comes before store, which may
    // refer to it, and store and eventLog come before source, whose constructor takes both.
    TemporaryDefaults settings;
    UserDefaults& store;
    RecordedEventLog eventLog;
    OscTriggerSource source;
    std::vector<TriggerEvent> events;
    int stops = 0;
    // Declared last and so destroyed first, while the source and the event list its callback
    // writes to still exist.
    TriggerEventPublisher::Subscription subscription;
};

// Leaves the arrival time unset; where it matters, a test compares it separately.
TriggerEvent oscEvent(int note, int velocity, int channel = 0) {
    return {note, velocity, channel, TriggerSourceKind::osc};
}

} // namespace

// The store is empty here, so these values are the defaults built into the source.
TEST(OscTriggerSourceTest, StartsOffOnPort9000WithTheDefaultPrefix) {
    SourceFixture fixture;
    EXPECT_EQ(fixture.source.sourceName(), "OSC");
    EXPECT_FALSE(fixture.source.isEnabled());
    EXPECT_EQ(fixture.source.port(), 9000);
    EXPECT_EQ(fixture.source.channel(), 0);
    EXPECT_EQ(fixture.source.addressPrefix(), "/corvanel");
    EXPECT_EQ(fixture.source.serverState(), State::stopped());
}

// A port out of range is moved to the nearest limit with one warning: 70000 becomes 65535 and -5
// becomes 0. A stored 0 is different, as it counts as no port and gives the default 9000 without a
// warning. A stored prefix is used as it stands, since normalising happens in the setter.
TEST(OscTriggerSourceTest, ReadsItsStoredSettingsWithThePortClampedAndLoggedOnce) {
    struct Case {
        qint64 stored;
        quint16 port;
        int warnings;
    };
    for (const Case c :
         {Case{70000, 65535, 1}, Case{-5, 0, 1}, Case{0, 9000, 0}, Case{8000, 8000, 0}}) {
        TemporaryDefaults settings;
        settings.store.setInteger("oscPort", c.stored);
        settings.store.setInteger("oscChannel", 3);
        settings.store.setString("oscAddressPrefix", "show/"); // as stored, not normalised
        // The capture starts before the fixture, because the warning is written while the source
        // is being built.
        LogCapture log;
        SourceFixture fixture(&settings.store);
        EXPECT_EQ(fixture.source.port(), c.port) << c.stored;
        EXPECT_EQ(log.count(QStringLiteral("The stored OSC port %1 is outside").arg(c.stored)),
                  c.warnings);
        EXPECT_EQ(fixture.source.channel(), 3);
        EXPECT_EQ(fixture.source.addressPrefix(), "show/");
    }
}

// The setter adds a missing leading slash and removes trailing ones, so "corvanel/" becomes
// "/corvanel". A prefix made only of slashes, or an empty one, ends as a single "/". The store
// must receive the normalised form, not the given one.
TEST(OscTriggerSourceTest, NormalisesAndStoresThePrefix) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "/"},   {"corvanel/", "/corvanel"}, {"/corvanel///", "/corvanel"}, {"/", "/"},
        {"//", "/"}, {"/stage", "/stage"},
    };
    SourceFixture fixture;
    for (const auto& [given, normalised] : cases) {
        fixture.source.setAddressPrefix(given);
        EXPECT_EQ(fixture.source.addressPrefix(), normalised) << given.toStdString();
        EXPECT_EQ(fixture.store.stringValue("oscAddressPrefix"), normalised);
    }
}

// In the plain form the first argument is the note and the second the velocity; with the note in
// the path, the first argument is the velocity. Velocities are clamped, so 200 gives 127 and -5
// gives 0, and a missing or non-numeric one gives 127. Notes are never clamped: 128 and -1 produce
// no event. Floats are truncated, so 60.9 is note 60 and 64.7 is velocity 64.
TEST(OscTriggerSourceTest, TurnsTriggerMessagesIntoEvents) {
    const auto i = OscArgument::int32;
    const auto f = OscArgument::float32;
    struct Case {
        const char* address;
        std::vector<OscArgument> arguments;
        std::optional<TriggerEvent> event;
    };
    const std::vector<Case> cases = {
        {"/corvanel/trigger", {i(60)}, oscEvent(60, 127, 5)},
        {"/corvanel/trigger", {i(60), i(200)}, oscEvent(60, 127, 5)},
        {"/corvanel/trigger", {i(60), i(-5)}, oscEvent(60, 0, 5)},
        {"/corvanel/trigger", {i(60), f(64.7f)}, oscEvent(60, 64, 5)},
        {"/corvanel/trigger", {i(60), OscArgument::string("90")}, oscEvent(60, 127, 5)},
        {"/corvanel/trigger", {f(60.9f)}, oscEvent(60, 127, 5)},
        {"/corvanel/trigger", {OscArgument::string("60")}, std::nullopt},
        {"/corvanel/trigger", {i(128)}, std::nullopt},
        {"/corvanel/trigger", {i(-1)}, std::nullopt},
        {"/corvanel/trigger", {}, std::nullopt},
        {"/corvanel/trigger/61", {}, oscEvent(61, 127, 5)},
        {"/corvanel/trigger/61", {f(64.0f)}, oscEvent(61, 64, 5)},
        {"/corvanel/trigger/61", {i(0)}, oscEvent(61, 0, 5)},
        {"/corvanel/trigger/+5", {}, oscEvent(5, 127, 5)},
        {"/corvanel/trigger/-0", {}, oscEvent(0, 127, 5)},
        {"/corvanel/trigger/127", {}, oscEvent(127, 127, 5)},
        {"/corvanel/trigger/128", {}, std::nullopt},
        {"/corvanel/trigger/-1", {}, std::nullopt},
        {"/corvanel/trigger/", {}, std::nullopt},
        {"/corvanel/trigger/abc", {}, std::nullopt},
        {"/corvanel/trigger/6 1", {}, std::nullopt},
        {"/corvanel/trigger/+", {}, std::nullopt},
        {"/corvanel/trigger/123456789012345678901234567890", {}, std::nullopt},
        {"/corvanel/trigger/\xD9\xA1", {}, std::nullopt}, // an Arabic-Indic digit one
        {"/corvanel/triggers", {i(60)}, std::nullopt},
        {"/other/trigger", {i(60)}, std::nullopt},
        {"/corvanelx/trigger", {i(60)}, std::nullopt},
        {"/Corvanel/trigger", {i(60)}, std::nullopt},
    };
    SourceFixture fixture;
    // A channel other than the default 0, so the rows show that events carry the source's setting.
    fixture.source.setChannel(5);
    for (const Case& c : cases) {
        // Emptied for each row, or an earlier event would be counted again.
        fixture.events.clear();
        fixture.receive(QString::fromUtf8(c.address), c.arguments);
        const std::vector<TriggerEvent> expected =
            c.event ? std::vector{*c.event} : std::vector<TriggerEvent>{};
        EXPECT_EQ(fixture.events, expected) << c.address;
        // Compared exactly, since the time must pass through unchanged and not be taken anew when
        // the main thread gets to the event.
        for (const TriggerEvent& event : fixture.events)
            EXPECT_EQ(event.arrivalTime, fixture.arrival) << c.address;
    }
    EXPECT_EQ(fixture.stops, 0);
}

// An argument sent along with the stop address makes no difference. After the handler is set to
// null, a stop must be ignored quietly, so the count stays at 1.
TEST(OscTriggerSourceTest, StopCallsTheStopHandlerOnlyAndNothingBeforeOneIsSet) {
    SourceFixture fixture;
    fixture.receive("/corvanel/stop", {OscArgument::int32(1)});
    EXPECT_EQ(fixture.stops, 1);
    EXPECT_TRUE(fixture.events.empty());
    fixture.source.setStopHandler(nullptr);
    fixture.receive("/corvanel/stop", {});
    EXPECT_EQ(fixture.stops, 1);
}

// The empty prefix is normalised to "/", and "/trigger" is appended to that, which gives
// "//trigger". The plain "/trigger" does not match, so note 61 leaves no event.
TEST(OscTriggerSourceTest, WithAnEmptyPrefixTheAddressesStartWithTwoSlashes) {
    SourceFixture fixture;
    fixture.source.setAddressPrefix("");
    fixture.receive("//trigger", {OscArgument::int32(60)});
    fixture.receive("/trigger", {OscArgument::int32(61)});
    EXPECT_EQ(fixture.events, std::vector{oscEvent(60, 127)});
}

TEST(OscTriggerSourceTest, SwitchingOnListensOnThePortAndOffStops) {
    SourceFixture fixture;
    const quint16 port = freeUdpPort();
    fixture.source.setPort(port); // while off: only stored
    EXPECT_EQ(fixture.store.integerValue("oscPort"), port);
    // Lets pending events run, so that a server started by mistake would show in the state checked
    // next.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.source.serverState(), State::stopped());

    fixture.source.setEnabled(true);
    EXPECT_EQ(fixture.store.boolValue("oscEnabled"), true);
    // Switching on and off takes effect with a delay, hence the waits; the stored flag, by
    // contrast, can be read at once.
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::listening(port), 5000);
    fixture.source.setEnabled(false);
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::stopped(), 5000);
    EXPECT_EQ(fixture.store.boolValue("oscEnabled"), false);

    // The setter keeps 0, unlike a 0 found in the store at construction, which is replaced by
    // 9000. The error therefore comes from the server when the source is switched on.
    fixture.source.setPort(0);
    fixture.source.setEnabled(true);
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::error("Invalid port: 0"), 5000);
}

// The socket stays open for the whole test, so the port is still taken when the source tries to
// bind it.
TEST(OscTriggerSourceTest, APortInUseIsLoggedAndToldToTheEventLogOnce) {
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, 0));
    TemporaryDefaults settings;
    settings.store.setBool("oscEnabled", true);
    settings.store.setInteger("oscPort", other.localPort());
    LogCapture log;
    SourceFixture fixture(&settings.store); // fails as it starts, at construction
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState().kind, State::Kind::error, 5000);
    // The reason is taken from the server's state, because its wording depends on the system.
    const QString expected = QStringLiteral("OSC cannot listen on port %1: %2")
                                 .arg(other.localPort())
                                 .arg(fixture.source.serverState().errorText);
    // Comparing the whole list also shows that the failure was reported once and that nothing else
    // was.
    EXPECT_EQ(fixture.eventLog.messages(), QStringList{QStringLiteral("ERROR: ") + expected});
    EXPECT_TRUE(fixture.eventLog.lines.front().isError);
    EXPECT_EQ(log.count(expected), 1);
}

// Nobody calls setEnabled here; the stored flag alone must make the constructor start the server.
TEST(OscTriggerSourceTest, StartsListeningAtConstructionWhenStoredOn) {
    const quint16 port = freeUdpPort();
    TemporaryDefaults settings;
    settings.store.setBool("oscEnabled", true);
    settings.store.setInteger("oscPort", port);
    SourceFixture fixture(&settings.store);
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::listening(port), 5000);
}

// Sends through the external oscsend program, so the datagrams are encoded by another OSC
// implementation and not by the tests' own builder. If the program is not installed, the test
// fails and is not skipped.
TEST(OscTriggerSourceTest, ARealOscClientTriggersAndStops) {
    const QString oscsend = QStandardPaths::findExecutable("oscsend");
    ASSERT_FALSE(oscsend.isEmpty()) << "oscsend (liblo-tools) is needed; see scripts/install-deps";
    SourceFixture fixture;
    const quint16 port = freeUdpPort();
    fixture.source.setPort(port);
    fixture.source.setChannel(2);
    fixture.source.setEnabled(true);
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::listening(port), 5000);

    // A failed assertion in here ends only the lambda and not the test; the waits after the calls
    // then fail as well, as nothing arrives.
    const auto send = [&](QStringList message) {
        QProcess process;
        process.start(oscsend, QStringList{"127.0.0.1", QString::number(port)} + message);
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    send({"/corvanel/trigger", "i", "60"});
    // Waiting after every message fixes the order, as each one comes from a process of its own.
    // The first has no velocity and gets 127, the second brings its own 100.
    ASSERT_EVENTUALLY_EQ(fixture.events.size(), size_t(1), 5000);
    send({"/corvanel/trigger/61", "i", "100"});
    ASSERT_EVENTUALLY_EQ(fixture.events.size(), size_t(2), 5000);
    EXPECT_EQ(fixture.events, (std::vector{oscEvent(60, 127, 2), oscEvent(61, 100, 2)}));
    send({"/corvanel/stop"});
    ASSERT_EVENTUALLY_EQ(fixture.stops, 1, 5000);
    // The stop must not leave an event of its own behind.
    EXPECT_EQ(fixture.events.size(), 2u);

    fixture.source.setEnabled(false);
    ASSERT_EVENTUALLY_EQ(fixture.source.serverState(), State::stopped(), 5000);
}
