#include "FakeMidiInput.h"

#include "platform/HostClock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/TemporaryDefaults.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiTriggerSource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(TriggerEventTest, SourceKindsReadAndWriteTheirExactRawValues) {
    EXPECT_EQ(triggerSourceKindFromRawValue("osc"), TriggerSourceKind::osc);
    EXPECT_EQ(triggerSourceKindFromRawValue("midi"), TriggerSourceKind::midi);
    EXPECT_EQ(triggerSourceKindFromRawValue("OSC"), std::nullopt);
    EXPECT_EQ(triggerSourceKindFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(TriggerSourceKind::keyboard), "keyboard");
}

TEST(TriggerEventTest, MakesAnEventFromANoteNotification) {
    struct Case {
        const char* name;
        QVariantMap userInfo;
        std::optional<TriggerEvent> event;
    };
    const std::vector<Case> cases = {
        {"complete",
         {{"note", 60}, {"channel", 2}, {"velocity", 90}},
         TriggerEvent{60, 90, 2, TriggerSourceKind::midi}},
        {"no velocity",
         {{"note", 60}, {"channel", 2}},
         TriggerEvent{60, 127, 2, TriggerSourceKind::midi}},
        {"no channel",
         {{"note", 60}, {"velocity", 90}},
         TriggerEvent{60, 90, 0, TriggerSourceKind::midi}},
        {"velocity as text",
         {{"note", 60}, {"channel", 2}, {"velocity", "90"}},
         TriggerEvent{60, 127, 2, TriggerSourceKind::midi}},
        {"no user info", {}, std::nullopt},
        {"no note", {{"channel", 2}, {"velocity", 90}}, std::nullopt},
        {"note as text", {{"note", "60"}, {"channel", 2}}, std::nullopt},
        {"note as a fraction", {{"note", 60.5}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MidiTriggerSource::makeEvent(c.userInfo), c.event) << c.name;
}

TEST(TriggerEventTest, AnEventArrivesWhenItsNoteWasReadOrElseWhenTheSourceSeesIt) {
    const auto stamped = MidiTriggerSource::makeEvent({{"note", 60}, {"arrivalTime", 1234.5}});
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->arrivalTime, 1234.5);

    const double before = HostClock::seconds();
    const auto unstamped = MidiTriggerSource::makeEvent({{"note", 60}, {"arrivalTime", "1234"}});
    const double after = HostClock::seconds();
    ASSERT_TRUE(unstamped);
    EXPECT_GE(unstamped->arrivalTime, before);
    EXPECT_LE(unstamped->arrivalTime, after);
}

// The time is taken on the MIDI input thread: before the main thread has seen the note.
TEST(TriggerEventTest, AMidiEventCarriesTheTimeItsPacketWasReadOnTheInputThread) {
    TemporaryDefaults settings;
    auto* input = new FakeMidiInput;
    MidiManager manager(settings.store, std::unique_ptr<MidiInput>(input));
    MidiTriggerSource source(manager);
    std::vector<TriggerEvent> events;
    auto subscription = source.eventPublisher().subscribe(
        [&](const TriggerEvent& event) { events.push_back(event); });

    const double beforeDelivery = HostClock::seconds();
    input->deliver({{0x90, 60, 100}});
    const double afterDelivery = HostClock::seconds();
    QCoreApplication::processEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_GE(events[0].arrivalTime, beforeDelivery);
    EXPECT_LE(events[0].arrivalTime, afterDelivery);
}

TEST(TriggerEventTest, TheMidiSourcePublishesEachNoteToItsSubscribersOfThatMoment) {
    TemporaryDefaults settings;
    MidiManager manager(settings.store, std::make_unique<FakeMidiInput>());
    auto source = std::make_unique<MidiTriggerSource>(manager);
    EXPECT_EQ(source->sourceName(), "MIDI");
    std::vector<TriggerEvent> events;
    auto subscription = source->eventPublisher().subscribe(
        [&](const TriggerEvent& event) { events.push_back(event); });
    auto& center = NotificationCenter::defaultCenter();
    center.post(NotificationName::midiNoteReceived,
                {{"note", 60}, {"channel", 2}, {"velocity", 90}});
    EXPECT_EQ(events, (std::vector<TriggerEvent>{{60, 90, 2, TriggerSourceKind::midi}}));

    std::vector<TriggerEvent> lateEvents;
    auto late = source->eventPublisher().subscribe(
        [&](const TriggerEvent& event) { lateEvents.push_back(event); });
    EXPECT_TRUE(lateEvents.empty()); // nothing is replayed
    center.post(NotificationName::midiNoteReceived, {{"note", 61}});
    EXPECT_EQ(lateEvents.size(), 1u);
    EXPECT_EQ(events.size(), 2u);

    // Once the source is gone its subscriptions stay harmless and carry nothing more.
    source.reset();
    center.post(NotificationName::midiNoteReceived, {{"note", 62}});
    EXPECT_EQ(events.size(), 2u);
}

TEST(TriggerEventTest, ACancelledSubscriptionReceivesNothingEvenWhenCancelledDuringASend) {
    TriggerEventPublisher publisher;
    int firstCalls = 0;
    int secondCalls = 0;
    TriggerEventPublisher::Subscription second;
    auto first = publisher.subscribe([&](const TriggerEvent&) {
        ++firstCalls;
        second.cancel();
    });
    second = publisher.subscribe([&](const TriggerEvent&) { ++secondCalls; });
    publisher.send({});
    first.cancel();
    publisher.send({});
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}
