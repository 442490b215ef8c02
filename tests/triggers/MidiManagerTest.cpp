/*
 * Feeds raw MIDI bytes from a fake input into a MidiManager and watches the two ways a note leaves
 * it. The fast-path trigger is called on the input's thread, while the midiNoteReceived
 * notification waits until the main thread processes its events. A fixture records both, so
 * fast-path notes can be checked as soon as the input has delivered, but posted notes only after
 * events have run. Further tests cover the status text, the source list, the stored filter channel
 * and changes made while the input thread is reading.
 */
#include "FakeMidiInput.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "triggers/MidiManager.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Channels count from 1 here: the status byte 0x93 has 3 in its low four bits and is posted as
// channel 4.
struct PostedNote {
    int note;
    int channel;
    int velocity;
    bool operator==(const PostedNote&) const = default;
};

// A manager over a fake input, with the notes it posts and the fast-path calls it makes. Its
// settings are its own unless a store is given.
class MidiManagerFixture {
public:
    // The manager owns the fake input, and the plain pointer is kept only to drive it. The
    // settings and the pointer must stay declared before the manager, because its initialiser uses
    // both.
    explicit MidiManagerFixture(QStringList sources = {}, UserDefaults* store = nullptr)
        : input(new FakeMidiInput(std::move(sources))),
          manager(store ? *store : settings.store, std::unique_ptr<MidiInput>(input)),
          observer(NotificationCenter::defaultCenter().addObserver(
              NotificationName::midiNoteReceived, [this](const Notification& notification) {
                  posted.push_back({notification.userInfo["note"].toInt(),
                                    notification.userInfo["channel"].toInt(),
                                    notification.userInfo["velocity"].toInt()});
              })) {
        // Set in the body and not in the initialiser list: the mutex and vectors the trigger uses
        // are declared after the manager and exist only from here on.
        manager.setFastPathTrigger([this](int note) {
            std::lock_guard lock(mutex);
            fastPathNotes.push_back(note);
            fastPathThreads.push_back(std::this_thread::get_id());
            // The result does not decide whether a note is posted: notes arrive after false, as
            // here, and also after true, as in the thread test at the end.
            return false;
        });
    }

    // Delivers the packets from the fake input thread and lets the main thread handle them.
    void deliver(const std::vector<FakeMidiInput::Bytes>& packets) {
        input->deliver(packets);
        QCoreApplication::processEvents();
    }

    // Copies the list under the lock, since the input thread may be adding to it.
    std::vector<int> fastPath() {
        std::lock_guard lock(mutex);
        return fastPathNotes;
    }

    TemporaryDefaults settings;
    FakeMidiInput* input;
    MidiManager manager;
    // Has no lock, unlike the fast-path lists: it is filled while the main thread processes
    // events, and that thread also reads it.
    std::vector<PostedNote> posted;
    NotificationCenter::Observer observer;
    std::mutex mutex;
    std::vector<int> fastPathNotes;
    std::vector<std::thread::id> fastPathThreads;
};

} // namespace

TEST(MidiManagerTest, StartsWaitingWithItsClientAndPortNamed) {
    MidiManagerFixture midi;
    EXPECT_EQ(midi.manager.lastLog(), "Waiting for MIDI signals...");
    EXPECT_EQ(midi.manager.filterChannel(), 0);
    EXPECT_TRUE(midi.manager.hasMidiClient());
    EXPECT_EQ(midi.input->clientName(), "VideoTriggerClient");
    EXPECT_EQ(midi.input->portName(), "VideoTriggerInput");
}

// The note comes in on channel 4. Filter 0 lets every channel through, 4 matches, and 5 stops both
// the post and the fast path.
TEST(MidiManagerTest, TheChannelFilterDecidesWhatIsPostedAndWhatTakesTheFastPath) {
    struct Case {
        int filterChannel;
        bool isPassed;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}}) {
        MidiManagerFixture midi;
        midi.manager.setFilterChannel(c.filterChannel);
        midi.deliver({{0x93, 60, 100}});
        if (c.isPassed) {
            EXPECT_EQ(midi.posted, (std::vector<PostedNote>{{60, 4, 100}})) << c.filterChannel;
            EXPECT_EQ(midi.fastPath(), (std::vector<int>{60})) << c.filterChannel;
        } else {
            EXPECT_TRUE(midi.posted.empty()) << c.filterChannel;
            EXPECT_TRUE(midi.fastPath().empty()) << c.filterChannel;
        }
    }
}

// A note-on with velocity 0 means note-off in MIDI, 0x80 is a real note-off and 0xB0 a control
// change. An empty delivery must pass without effect as well.
TEST(MidiManagerTest, OnlyNoteOnsWithAVelocityArePostedOrTakeTheFastPath) {
    MidiManagerFixture midi;
    midi.deliver({{0x90, 60, 0}, {0x80, 60, 64}, {0xB0, 7, 100}});
    midi.deliver({});
    EXPECT_TRUE(midi.posted.empty());
    EXPECT_TRUE(midi.fastPath().empty());
}

// The third packet holds two messages of three bytes each, so reading only the first message of a
// packet would lose note 67.
TEST(MidiManagerTest, EveryNoteOfAListIsPostedInOrder) {
    MidiManagerFixture midi;
    midi.deliver({{0x90, 60, 100}, {0x91, 62, 90}, {0x92, 64, 80, 0x92, 67, 70}});
    EXPECT_EQ(midi.posted,
              (std::vector<PostedNote>{{60, 1, 100}, {62, 2, 90}, {64, 3, 80}, {67, 3, 70}}));
    EXPECT_EQ(midi.fastPath(), (std::vector<int>{60, 62, 64, 67}));
}

TEST(MidiManagerTest, TheFastPathRunsOnTheInputThreadBeforeTheNoteReachesTheMainThread) {
    MidiManagerFixture midi;
    // Calls the input directly, because the fixture's deliver() would also process events and post
    // the note at once.
    midi.input->deliver({{0x90, 60, 100}});
    EXPECT_EQ(midi.fastPath(), (std::vector<int>{60}));
    EXPECT_TRUE(midi.posted.empty()); // the post waits for the main thread
    EXPECT_NE(midi.fastPathThreads.at(0), std::this_thread::get_id());
    QCoreApplication::processEvents();
    EXPECT_EQ(midi.posted.size(), 1u);
}

TEST(MidiManagerTest, WithoutAFastPathNotesArePostedAllTheSame) {
    MidiManagerFixture midi;
    midi.manager.setFastPathTrigger(nullptr);
    midi.deliver({{0x90, 60, 100}});
    EXPECT_EQ(midi.posted.size(), 1u);
    EXPECT_TRUE(midi.fastPath().empty());
}

// The status text follows the notification and not the MIDI bytes, so the test can post one by
// hand. That one is ignored because its note is the text "61" and not an integer.
TEST(MidiManagerTest, APostedNoteShowsInTheStatusText) {
    MidiManagerFixture midi;
    QSignalSpy changes(&midi.manager, &MidiManager::lastLogChanged);
    midi.deliver({{0x90, 60, 100}});
    EXPECT_EQ(midi.manager.lastLog(), "Note ON: 60 (Ch: 1)");
    EXPECT_EQ(changes.count(), 1);
    // A notification without integer note and channel leaves the text as it is.
    NotificationCenter::defaultCenter().post(NotificationName::midiNoteReceived,
                                             {{"note", "61"}, {"channel", 1}});
    EXPECT_EQ(midi.manager.lastLog(), "Note ON: 60 (Ch: 1)");
}

TEST(MidiManagerTest, ListsItsSourcesAndPicksUpOnePluggedInWhileRunning) {
    MidiManagerFixture midi({"Pad Controller", ""});
    // The sources may not be listed yet when the constructor returns, so the test waits for them.
    // The empty name in second place is shown as "Unknown Device".
    ASSERT_EVENTUALLY_EQ(midi.manager.availableSources().size(), 2, 5000);
    EXPECT_EQ(midi.manager.availableSources(),
              (QList<MidiSourceInfo>{{0, "Pad Controller"}, {1, "Unknown Device"}}));

    midi.input->plugIn("Keys");
    ASSERT_EVENTUALLY_EQ(midi.manager.availableSources().size(), 3, 5000);
    EXPECT_EQ(midi.manager.availableSources().at(2), (MidiSourceInfo{2, "Keys"}));
    // Every rescan connects every source again.
    EXPECT_EQ(midi.input->connectionCount(), 2 + 3);
    midi.deliver({{0x90, 72, 100}});
    EXPECT_EQ(midi.posted, (std::vector<PostedNote>{{72, 1, 100}}));
}

TEST(MidiManagerTest, TheFilterChannelIsStoredAndReadBackOnTheNextStart) {
    TemporaryDefaults settings;
    {
        MidiManager first(settings.store, std::make_unique<FakeMidiInput>());
        QSignalSpy changes(&first, &MidiManager::filterChannelChanged);
        first.setFilterChannel(7);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(settings.store.integerValue("midiFilterChannel"), 7);
    }
    MidiManagerFixture next({}, &settings.store);
    EXPECT_EQ(next.manager.filterChannel(), 7);
    // 0x95 is channel 6 and 0x96 channel 7, so the restored filter lets only note 61 through.
    next.deliver({{0x95, 60, 100}, {0x96, 61, 100}});
    EXPECT_EQ(next.posted, (std::vector<PostedNote>{{61, 7, 100}}));
    EXPECT_EQ(next.fastPath(), (std::vector<int>{61}));
}

TEST(MidiManagerTest, StartsWithoutAMidiSystem) {
    // The real sequencer backend: on a machine without one, nothing is listed and all else runs.
    TemporaryDefaults settings;
    MidiManager manager(settings.store);
    QCoreApplication::processEvents();
    // With a real sequencer the list would depend on the devices of the machine, so the checks
    // below make sense only without one.
    if (manager.hasMidiClient())
        GTEST_SKIP() << "this machine has a MIDI sequencer";
    EXPECT_TRUE(manager.availableSources().isEmpty());
    NotificationCenter::defaultCenter().post(NotificationName::midiNoteReceived,
                                             {{"note", 60}, {"channel", 2}, {"velocity", 90}});
    EXPECT_EQ(manager.lastLog(), "Note ON: 60 (Ch: 2)");
}

TEST(MidiManagerThreadSafety, TheFastPathAndFilterMayChangeWhileTheInputThreadReads) {
    MidiManagerFixture midi;
    std::atomic<bool> isDone = false;
    std::atomic<int> calls = 0;
    std::thread reader([&] {
        // The remainder keeps the note within MIDI's 0 to 127: round 1999 sends note 79. The
        // velocity is never 0, so each of the 2000 messages counts as a note.
        for (int round = 0; round < 2000; ++round)
            midi.input->deliver({{0x90, std::uint8_t(round % 128), 100}});
        isDone = true;
    });
    // The main thread swaps the fast path and the filter while the input thread reads them; the
    // queued notes are taken once the input thread is done.
    for (int round = 0; !isDone; ++round) {
        midi.manager.setFastPathTrigger([&calls](int) { return ++calls > 0; });
        midi.manager.setFilterChannel(round % 2);
    }
    reader.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(midi.posted.size(), 2000u); // channel 1 passes both filters
    // Only a lower bound can be checked: notes read before the first swap go to the fixture's own
    // trigger and are not counted here.
    EXPECT_GT(calls.load(), 0);
}
