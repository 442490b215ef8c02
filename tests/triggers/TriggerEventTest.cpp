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

// The MIDI manager hands each note that passes its channel filter to the source as it is, with
// its arrival time; the router has the event before the notification's observers see the note.
TEST(TriggerEventTest, EachFilteredNoteBecomesAnEventBeforeItsNotificationIsPosted) {
    TemporaryDefaults settings;
    MidiManager manager(settings.store, std::make_unique<FakeMidiInput>());
    MidiTriggerSource source(manager);
    QStringList order;
    std::vector<TriggerEvent> events;
    auto subscription = source.eventPublisher().subscribe([&](const TriggerEvent& event) {
        events.push_back(event);
        order << QStringLiteral("event");
    });
    auto observer = NotificationCenter::defaultCenter().addObserver(
        NotificationName::midiNoteReceived,
        [&](const Notification&) { order << QStringLiteral("notification"); });

    manager.postNoteOn(2, 60, 90, 1234.5);
    ASSERT_EQ(events, (std::vector<TriggerEvent>{{60, 90, 2, TriggerSourceKind::midi}}));
    EXPECT_EQ(events[0].arrivalTime, 1234.5);
    EXPECT_EQ(order, (QStringList{"event", "notification"}));

    manager.setFilterChannel(3);
    manager.postNoteOn(2, 61, 90, 1234.5);
    EXPECT_EQ(events.size(), 1u); // filtered out: neither an event nor a notification
    EXPECT_EQ(order.size(), 2);

    // A notification posted by anyone else is for its observers only: no event is made of it.
    NotificationCenter::defaultCenter().post(NotificationName::midiNoteReceived,
                                             {{"note", 62}, {"channel", 3}, {"velocity", 90}});
    EXPECT_EQ(events.size(), 1u);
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
    manager.postNoteOn(2, 60, 90, 0);
    EXPECT_EQ(events, (std::vector<TriggerEvent>{{60, 90, 2, TriggerSourceKind::midi}}));

    std::vector<TriggerEvent> lateEvents;
    auto late = source->eventPublisher().subscribe(
        [&](const TriggerEvent& event) { lateEvents.push_back(event); });
    EXPECT_TRUE(lateEvents.empty()); // nothing is replayed
    manager.postNoteOn(1, 61, 100, 0);
    EXPECT_EQ(lateEvents.size(), 1u);
    EXPECT_EQ(events.size(), 2u);

    // Once the source is gone its subscriptions stay harmless and carry nothing more.
    source.reset();
    manager.postNoteOn(1, 62, 100, 0);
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
