/*
 * Follows trigger events through the router to the one handler that takes each of them. The order
 * is MIDI Learn, the stop handler, the effect engine, then the song trigger, and a handler that
 * takes the event ends the way. Two fakes stand at the ends and record what they are asked, while
 * the captured log tells which outcome was chosen. Other tests cover missing targets, latency
 * lines and a router destroyed before its source.
 */
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"

#include "FakeMidiInput.h"
#include "platform/HostClock.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiTriggerSource.h"
#include "triggers/NoteEffectTarget.h"
#include "triggers/SongTriggerTarget.h"
#include "triggers/TriggerRouter.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

namespace {

const QString routerCategory = QStringLiteral("com.corvanel.app.TriggerRouter");

// The video player model as the router sees it: stop notes and songs by note.
class FakeVideoModel final : public SongTriggerTarget {
public:
    // Each question is recorded, whatever the answer. While a fade runs even a stop note is
    // declined, which lets the router pass it on.
    bool handleStopNote(int note) override {
        stopNotesAsked.push_back(note);
        return !isStopFadeRunning && stopNotes.contains(note);
    }
    void triggerNote(int note) override { triggeredNotes.push_back(note); }

    std::set<int> stopNotes;
    bool isStopFadeRunning = false;
    std::vector<int> stopNotesAsked;
    std::vector<int> triggeredNotes;
};

class FakeEffectEngine final : public NoteEffectTarget {
public:
    // The call is recorded even when the note is not mapped, so the tests can tell an engine that
    // declined from one that was not asked.
    bool handleNoteOn(int note, int velocity) override {
        notesAsked.push_back({note, velocity});
        return mappedNotes.contains(note);
    }

    std::set<int> mappedNotes;
    std::vector<std::pair<int, int>> notesAsked;
};

struct RouterFixture {
    // The capture lives for this one call, so the lines returned belong to this event alone.
    QStringList routeAndLog(const TriggerEvent& event) {
        LogCapture log;
        router.route(event);
        return log.messages(routerCategory);
    }

    // Both targets are declared before the router, which is given their addresses, so they are
    // also destroyed after it.
    FakeVideoModel videoModel;
    FakeEffectEngine effectEngine;
    TriggerRouter router{&videoModel, &effectEngine};
};

TriggerEvent midiNote(int note, int velocity = 100, int channel = 1) {
    return {note, velocity, channel, TriggerSourceKind::midi};
}

} // namespace

TEST(TriggerRouterTest, EachEventEndsInExactlyOneOutcomeInTheFixedOrder) {
    struct Case {
        const char* name;
        int note;
        bool isStopFadeRunning;
        QString outcome;
        std::vector<int> triggered;
        // How often the effect engine is asked: 0 when the stop handler took the note first, 1 for
        // a song too, because the engine had to decline it.
        size_t effectCalls;
    };
    // Note 40 is the stop note; 50 is mapped to an effect preset and is also a song's note.
    const std::vector<Case> cases = {
        {"stop note", 40, false, "  -> consumed by Stop handler", {}, 0},
        {"effect before song", 50, false, "  -> consumed by MidiEffectEngine", {}, 1},
        {"song trigger", 60, false, "  -> Song Trigger note=60", {60}, 1},
        {"stop note while a stop fades", 40, true, "  -> Song Trigger note=40", {40}, 1},
    };
    for (const Case& c : cases) {
        RouterFixture fixture;
        fixture.videoModel.stopNotes = {40};
        fixture.videoModel.isStopFadeRunning = c.isStopFadeRunning;
        fixture.effectEngine.mappedNotes = {50};
        // Velocity 90 and channel 3 differ from the helper's defaults, so the log line shows that
        // the event's own values were used.
        const QStringList lines = fixture.routeAndLog(midiNote(c.note, 90, 3));
        EXPECT_EQ(lines,
                  (QStringList{QStringLiteral("IN  note=%1 vel=90 ch=3 src=midi").arg(c.note),
                               c.outcome}))
            << c.name;
        EXPECT_EQ(fixture.videoModel.triggeredNotes, c.triggered) << c.name;
        EXPECT_EQ(fixture.effectEngine.notesAsked.size(), c.effectCalls) << c.name;
        // Without a call there is no first entry to look at.
        if (c.effectCalls) {
            EXPECT_EQ(fixture.effectEngine.notesAsked[0], std::make_pair(c.note, 90)) << c.name;
        }
    }
}

TEST(TriggerRouterTest, LearnCapturesTheNextEventOfAnySourceBeforeAnythingElse) {
    RouterFixture fixture;
    // Note 60 would be consumed as a stop if Learn did not come first.
    fixture.videoModel.stopNotes = {60};
    QSignalSpy armed(&fixture.router, &TriggerRouter::isMidiLearnArmedChanged);
    QSignalSpy learned(&fixture.router, &TriggerRouter::lastLearnedNoteChanged);
    fixture.router.setMidiLearnArmed(true);
    const QStringList lines = fixture.routeAndLog({60, 0, 0, TriggerSourceKind::osc});
    EXPECT_EQ(lines,
              (QStringList{"IN  note=60 vel=0 ch=0 src=osc", "  -> consumed by MIDI Learn"}));
    EXPECT_EQ(fixture.router.lastLearnedNote(), 60);
    EXPECT_FALSE(fixture.router.isMidiLearnArmed());
    // One change when the test arms Learn, one when the capture disarms it.
    EXPECT_EQ(armed.count(), 2);
    EXPECT_EQ(learned.count(), 1);
    EXPECT_TRUE(fixture.videoModel.stopNotesAsked.empty());
    EXPECT_TRUE(fixture.effectEngine.notesAsked.empty());

    // Disarmed again: the next event takes its normal way, and the learned note stays.
    fixture.videoModel.stopNotes.clear();
    // Neither a stop note nor mapped to an effect, so 61 goes on to the song trigger.
    fixture.routeAndLog(midiNote(61));
    EXPECT_EQ(fixture.videoModel.triggeredNotes, std::vector<int>{61});
    EXPECT_EQ(fixture.router.lastLearnedNote(), 60);
}

TEST(TriggerRouterTest, WithoutItsLinksLearnStillWorksAndEverythingElseIsDropped) {
    FakeEffectEngine effectEngine;
    TriggerRouter router(nullptr, &effectEngine); // the video player model is missing
    router.setMidiLearnArmed(true);
    LogCapture log;
    // Learn takes this note before the router looks at its targets, and disarms itself, so 61
    // meets the missing model.
    router.route(midiNote(60));
    router.route(midiNote(61));
    EXPECT_EQ(router.lastLearnedNote(), 60);
    EXPECT_EQ(log.messages(routerCategory),
              (QStringList{"IN  note=60 vel=100 ch=1 src=midi", "  -> consumed by MIDI Learn",
                           "IN  note=61 vel=100 ch=1 src=midi",
                           "  -> DROPPED (videoModel or midiEffectEngine nil)"}));
    EXPECT_EQ(log.lines().back().type, QtCriticalMsg);
    // The engine is there, but it is not asked either: one missing target is enough to drop the
    // event.
    EXPECT_TRUE(effectEngine.notesAsked.empty());
}

TEST(TriggerRouterTest, TellsAtDebugLevelHowLongAfterItsArrivalATakenEventWasRoutedAndDone) {
    RouterFixture fixture;
    fixture.videoModel.stopNotes = {40};
    TriggerEvent event = midiNote(60);
    // Dating the arrival 0.25 s back gives the measured times a known lower bound of 250 ms.
    event.arrivalTime = HostClock::seconds() - 0.25;
    LogCapture log;
    fixture.router.route(event); // off by default: nothing
    // Turns on the debug lines for the latency category only. Three events are routed in all, but
    // the first came before this, so two lines are expected.
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.latency.debug=true"));
    fixture.router.route(event);
    event.note = 40;
    fixture.router.route(event);
    // Filter rules hold for the whole process, so they are reset before the checks, where a failed
    // assertion would leave the test early.
    QLoggingCategory::setFilterRules({});

    const QStringList lines = log.messages(QStringLiteral("com.corvanel.app.latency"));
    ASSERT_EQ(lines.size(), 2);
    // The groups are the note, the milliseconds until routing, the name of the outcome and the
    // milliseconds until it was done.
    const QRegularExpression pattern(QStringLiteral(
        R"(^\[TriggerRouter\] note (\d+) \(midi\): routed ([\d.]+) ms after arrival, )"
        R"((.+) done ([\d.]+) ms after arrival$)"));
    const std::pair<const char*, const char*> taken[] = {{"60", "song trigger"}, {"40", "stop"}};
    for (int index = 0; index < 2; ++index) {
        const QRegularExpressionMatch match = pattern.match(lines[index]);
        ASSERT_TRUE(match.hasMatch()) << lines[index].toStdString();
        EXPECT_EQ(match.captured(1), taken[index].first);
        EXPECT_EQ(match.captured(3), taken[index].second);
        // It arrived a quarter of a second before it was routed, and was done after that.
        EXPECT_GE(match.captured(2).toDouble(), 250.0);
        // Equal values are allowed, since handling by the fakes may take less time than the
        // printed digits can show.
        EXPECT_GE(match.captured(4).toDouble(), match.captured(2).toDouble());
    }
}

TEST(TriggerRouterTest, RoutesEveryNoteOfAnAttachedSourceOnceAndNothingAfterItIsGone) {
    TemporaryDefaults settings;
    MidiManager manager(settings.store, std::make_unique<FakeMidiInput>());
    MidiTriggerSource source(manager);
    FakeVideoModel videoModel;
    FakeEffectEngine effectEngine;
    auto router = std::make_unique<TriggerRouter>(&videoModel, &effectEngine);
    router->attach(source);
    manager.postNoteOn(1, 64, 80, 0);
    EXPECT_EQ(videoModel.triggeredNotes, std::vector<int>{64});
    // The source and the manager live on, so the next note is still published. The router's
    // subscription has to end with it, or the note would reach a destroyed object.
    router.reset();
    manager.postNoteOn(1, 65, 80, 0);
    // Still the single 64: it was routed once, and 65 did not arrive.
    EXPECT_EQ(videoModel.triggeredNotes, std::vector<int>{64});
}
