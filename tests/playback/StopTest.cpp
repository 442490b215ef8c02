#include "PlaybackFixture.h"

#include "support/TestFiles.h"

#include <thread>

namespace {

using StopTest = PlaybackFixture;

} // namespace

TEST_F(StopTest, TheFadeEasesOutThenTheCleanUpResetsBothDecksAndArmsTheNextSong) {
    model().settings().setAutoArmNext(true);
    const Song first = addClip(60);
    const Song second = addClip(61);
    play(60);
    model().arming().disarmSong(second.id); // auto-arm armed it; the clean-up arms it again
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));

    const double start = clock.time;
    model().stopPlayback();
    QTimer& fade = VideoPlayerModelTestAccess::stopFadeTimer(model());
    EXPECT_TRUE(fade.isActive());
    EXPECT_EQ(fade.interval(), 17);       // 1/60 s: about 12 ticks over the default 200 ms
    EXPECT_EQ(pendingTaskDelayMs(), 250); // the fade and 0.05 s
    EXPECT_FALSE(model().playbackClock().isRunning());
    EXPECT_EQ(model().state().masterOpacity(), 1.0); // nothing changes before the first tick

    struct Tick {
        double elapsed, master, logo;
    };
    for (const Tick& tick : {Tick{0.1, 0.25, 0.75}, Tick{0.15, 0.0625, 0.9375}, Tick{0.3, 0, 1}}) {
        clock.time = start + tick.elapsed;
        VideoPlayerModelTestAccess::stopFadeTick(model());
        EXPECT_NEAR(model().state().masterOpacity(), tick.master, 1e-9) << tick.elapsed;
        EXPECT_NEAR(model().state().logoOpacity(), tick.logo, 1e-9) << tick.elapsed;
    }
    EXPECT_FALSE(fade.isActive()); // the last tick ends the fade
    EXPECT_TRUE(
        model().state().isPlaying()); // the picture moves on under the fade until the clean-up

    runPendingTask();
    EXPECT_FALSE(model().state().isPlaying());
    EXPECT_FALSE(model().state().isStopping());
    EXPECT_FALSE(model().state().currentSong());
    EXPECT_EQ(model().decks().playerA()->rate(), 0);
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_EQ(model().decks().mapping(ActiveDeck::B), std::nullopt);
    EXPECT_EQ(state(first.id), ClipState::idle);
    EXPECT_EQ(model().arming().armedMappingID(), second.id);
    EXPECT_EQ(model().state().masterOpacity(), 0.0); // left where the fade ended
}

TEST_F(StopTest, ASecondStopDuringTheFadeChangesNothing) {
    addClip(60);
    play(60);
    model().stopPlayback();
    clock.time += 0.1;
    model().stopPlayback();
    EXPECT_EQ(pendingTaskDelayMs(), 250);
    EXPECT_TRUE(VideoPlayerModelTestAccess::stopFadeTimer(model()).isActive());
}

TEST_F(StopTest, AStopWithTheOutputAlreadyOutCleansUpWithoutBlinkingTheIdleImage) {
    model().stopPlayback(); // nothing played yet: a full fade
    EXPECT_TRUE(VideoPlayerModelTestAccess::stopFadeTimer(model()).isActive());
    clock.time += 1;
    VideoPlayerModelTestAccess::stopFadeTick(model());
    runPendingTask();
    ASSERT_EQ(model().state().masterOpacity(), 0.0);

    QList<double> logoValues;
    QObject::connect(&model().state(), &PlaybackState::logoOpacityChanged,
                     [&] { logoValues.append(model().state().logoOpacity()); });
    model().stopPlayback();
    EXPECT_FALSE(VideoPlayerModelTestAccess::stopFadeTimer(model()).isActive());
    EXPECT_EQ(pendingTaskDelayMs(), 50);
    for (const double logo : logoValues)
        EXPECT_EQ(logo, 1.0);
}

TEST_F(StopTest, AZeroFadeJumpsAtOnce) {
    model().settings().setStopFadeOutDuration(0);
    addClip(60);
    play(60);
    model().stopPlayback();
    EXPECT_FALSE(VideoPlayerModelTestAccess::stopFadeTimer(model()).isActive());
    EXPECT_EQ(model().state().masterOpacity(), 0.0);
    EXPECT_EQ(model().state().logoOpacity(), 1.0);
    EXPECT_EQ(pendingTaskDelayMs(), 50);
}

TEST_F(StopTest, StopNotesAreTakenByTheirRules) {
    const QUrl clip = QUrl::fromLocalFile(clips.make(defaultClip()));
    struct Case {
        const char* what;
        std::optional<int> globalStopNote;
        std::optional<int> songStopNote;
        bool isPlaying;
        bool isStopping;
        int note;
        bool isTaken;
        QString logLine; // empty: nothing logged
    };
    const Case cases[] = {
        {"global note while playing", 10, {}, true, false, 10, true, "MIDI Stop (global note 10)"},
        {"global note with nothing playing", 10, {}, false, false, 10, true, {}},
        {"global note during a fade", 10, {}, true, true, 10, false, {}},
        {"the song's own note as stop note",
         {},
         60,
         true,
         false,
         60,
         true,
         "MIDI Stop (toggle for " + clip.fileName() + ")"},
        {"another stop note",
         {},
         20,
         true,
         false,
         20,
         true,
         "MIDI Stop (stop note 20 for " + clip.fileName() + ")"},
        {"a note that is no stop note", {}, 20, true, false, 21, false, {}},
        {"the stop note with nothing playing", {}, 20, false, false, 20, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().controller().cancelPendingStop();
        model().controller().resetPlayers();
        model().settings().setGlobalStopNote(c.globalStopNote);
        Song song;
        song.note = 60;
        song.url = clip;
        song.name = QStringLiteral("Opener");
        song.stopNote = c.songStopNote;
        model().setlist().setSongs({song});
        if (c.isPlaying)
            play(60);
        if (c.isStopping)
            model().stopPlayback();
        model().eventLog().clearLogHistory();

        EXPECT_EQ(model().handleStopNote(c.note), c.isTaken);
        EXPECT_EQ(logMessages(), c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine});
        EXPECT_EQ(model().state().isStopping(), c.isStopping || !c.logLine.isEmpty());
    }
}

TEST_F(StopTest, AtItsEndALoopingSongStartsAgainAtTheLatencyOffsetAndAnyOtherStops) {
    model().settings().setVideoLatencyOffset(0.5);
    Song looping = addClip(60);
    looping.isLooping = true;
    setSong(looping);
    addClip(61);

    play(60);
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));
    MediaPlayer& player = *model().decks().playerB();
    Q_EMIT player.itemDidPlayToEnd(player.currentItem().get());
    EXPECT_NEAR(player.currentTime(), 0.5, 0.2);
    EXPECT_GT(player.rate(), 0);
    EXPECT_FALSE(model().state().isStopping());

    // News of another item, or of an item that is no longer on its player, is ignored.
    play(61);
    ASSERT_TRUE(waitForPlaying(ActiveDeck::A));
    MediaPlayer& next = *model().decks().playerA();
    Q_EMIT player.itemDidPlayToEnd(player.currentItem().get());
    EXPECT_FALSE(model().state().isStopping());
    Q_EMIT next.itemDidPlayToEnd(next.currentItem().get());
    EXPECT_TRUE(model().state().isStopping());
}

// Played for real: every play of a looping song loops, on either deck, also after the deck's
// player has looped another item and after a stop.
TEST_F(StopTest, TwoLoopingSongsLoopOnEveryPlayAfterEachOtherAndAfterAStop) {
    const auto shortClip = ClipMaker::Spec().seconds(0.3);
    Song first = addClip(60, QStringLiteral("A"), shortClip);
    first.isLooping = true;
    setSong(first);
    Song second = addClip(61, QStringLiteral("B"), shortClip);
    second.isLooping = true;
    setSong(second);

    // Plays the note and counts the ends of its item; true once it has started over three times.
    const auto loopsThrice = [&](int note) {
        play(note);
        MediaPlayer& player = *model().decks().player(model().state().activeDeck());
        const MediaItem* item = player.currentItem().get();
        int ends = 0;
        const auto counting = QObject::connect(&player, &MediaPlayer::itemDidPlayToEnd,
                                               [&](MediaItem* ended) { ends += ended == item; });
        const bool hasLooped = waitUntil([&] { return ends >= 3; }, 8000);
        QObject::disconnect(counting);
        return hasLooped;
    };
    EXPECT_TRUE(loopsThrice(60));
    EXPECT_TRUE(loopsThrice(61));
    EXPECT_TRUE(loopsThrice(60));
    model().stopPlayback();
    runPendingTask();
    EXPECT_TRUE(loopsThrice(61));
}

// A looping song whose file is cut off after it opened plays up to the cut and starts again,
// every time, with one line in the event log. Once a start finds no picture any more (the file
// cut down to its index meanwhile), the song stops with its fade instead of starting again and
// again. (The clip's first picture is larger than what the reader keeps of the file.)
TEST_F(StopTest, ALoopingSongWhoseFileBreaksStartsAgainUntilAStartShowsNoPicture) {
    const QString path = clips.make(ClipMaker::Spec().seconds(3).size(1280, 720).indexFirst());
    const QByteArray clip = TestFiles::read(path);
    TestFiles::write(path, clip.left(clip.size() * 2 / 5));
    model().editor().addVideoSongs(QUrl::fromLocalFile(path), 60, true);
    const Song song = model().setlist().songs().last();
    ASSERT_TRUE(play(60));
    ASSERT_TRUE(model().state().isPlaying());
    MediaPlayer& player = *model().decks().player(model().state().activeDeck());

    int starts = 0;
    double latest = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            const double time = player.currentTime();
            starts += time + 0.3 < latest;
            latest = time;
            return starts >= 2;
        },
        8000))
        << "it stands at " << latest << " s";
    EXPECT_TRUE(model().state().isPlaying());
    const auto errors = [&] {
        const QList<LogEntry>& log = model().eventLog().logHistory();
        return std::count_if(log.cbegin(), log.cend(), [&](const LogEntry& entry) {
            return entry.isError && entry.message.contains(song.displayName());
        });
    };
    EXPECT_EQ(errors(), 1);

    TestFiles::write(path, clip.left(clip.indexOf("mdat") + 8));
    bool hasFaded = false;
    EXPECT_TRUE(waitUntil([&] {
        hasFaded = hasFaded || model().state().isStopping();
        return !model().state().isPlaying();
    })) << "it starts again and again";
    EXPECT_TRUE(hasFaded);
    EXPECT_EQ(errors(), 1);
}

// The end of a clip, or its failure, stops what the clip played and never a song triggered after
// it. A song still opening on the standby deck comes in: during the end's fade, after its
// clean-up, or after a note that plays nothing. A song the fast path started keeps the screen,
// its switch unsettled and its player running, until the main thread takes it over. The
// performer's stop during the end's fade still gives up the song on its way.
TEST_F(StopTest, AClipsEndStopsWhatItPlayedAndNeverTheSongTriggeredAfterIt) {
    enum class Then { nothing, theCleanUp, anUnmappedNote, aStop };
    struct Case {
        const char* what;
        bool isFastPath; // the later song waits prerolled and the fast path starts it
        bool isFailure;  // the clip's item fails instead of ending
        Then then;       // what follows the end while the later song is on its way
    };
    const Case cases[] = {
        {"opening", false, false, Then::nothing},
        {"opening past the clean-up", false, false, Then::theCleanUp},
        {"opening, then a note that plays nothing", false, false, Then::anUnmappedNote},
        {"opening while the clip fails", false, true, Then::nothing},
        {"opening, then the performer's stop", false, false, Then::aStop},
        {"started by the fast path", true, false, Then::nothing},
    };
    // The clip plays once and long, so that only the end the test gives it counts.
    const Song clip = addClip(60, QStringLiteral("Once"), ClipMaker::Spec().seconds(10));
    Song later = addClip(61, QStringLiteral("Later"));
    later.isLooping = true;
    setSong(later);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().controller().cancelPendingStop();
        model().controller().resetPlayers();
        if (c.isFastPath)
            model().arming().armSong(later.id);
        ASSERT_TRUE(play(60));
        MediaPlayer& player = *model().decks().player(model().state().activeDeck());
        const auto item = player.currentItem();
        if (c.isFastPath) {
            ASSERT_TRUE(waitUntil([&] {
                const auto snapshot = model().fastPath().snapshot();
                return snapshot && snapshot->songID == later.id;
            }));
            std::thread([&] { EXPECT_TRUE(model().firePrerolledFastPath(61)); }).join();
        } else {
            model().triggerNote(61);
            ASSERT_TRUE(model().controller().incomingSong().opening());
        }

        if (c.isFailure)
            item->markFailed(QStringLiteral("broken"));
        else
            Q_EMIT player.itemDidPlayToEnd(item.get());

        if (c.isFastPath) {
            const FastDeckSwitch& deckSwitch = *model().fastPath().deckSwitch();
            EXPECT_FALSE(model().state().isStopping());
            EXPECT_EQ(model().fastPath().fired(), later.id);
            EXPECT_NE(deckSwitch.settledNumber(), deckSwitch.last().number);
            EXPECT_GT(model().decks().player(model().state().standbyDeck())->rate(), 0);
            model().triggerNote(61);
        } else {
            EXPECT_TRUE(model().state().isStopping()) << "the end stops what the clip played";
        }
        switch (c.then) {
        case Then::nothing:
            break;
        case Then::theCleanUp:
            runPendingTask();
            EXPECT_FALSE(model().state().isPlaying());
            EXPECT_EQ(state(later.id), ClipState::loading);
            break;
        case Then::anUnmappedNote:
            model().triggerNote(99);
            break;
        case Then::aStop:
            model().stopPlayback();
            break;
        }
        ASSERT_TRUE(hasSettled());

        if (c.then == Then::aStop) {
            EXPECT_FALSE(model().state().currentSong() &&
                         model().state().currentSong()->id == later.id);
            EXPECT_EQ(state(later.id), ClipState::idle);
            continue;
        }
        EXPECT_TRUE(model().state().currentSong() && model().state().currentSong()->id == later.id);
        EXPECT_TRUE(model().state().isPlaying());
        EXPECT_FALSE(model().state().isStopping());
        EXPECT_EQ(model().state().masterOpacity(), 1.0);
        EXPECT_EQ(state(later.id), ClipState::playing);
        EXPECT_EQ(state(clip.id), ClipState::idle);
        EXPECT_TRUE(waitForPlaying(model().state().activeDeck()));
    }
}
