/*
 * Plays songs by note on a real model and checks what follows on the decks, in the songs' states,
 * the effects, the camera and the log. A triggered song opens on the standby deck and takes the
 * stage once it is ready, so most tests call play(), which waits for that, while those interested
 * in the time between call triggerNote directly. Clips load and run in real time and are waited
 * for, whereas fades are computed from the manual clock and the delayed pause is run by hand.
 * Tests that need a camera or MIDI effects add them to the fixture's links before the first play.
 */
#include "PlaybackFixture.h"

#include "platform/CameraCapture.h"
#include "sources/OverlayManager.h"
#include "support/FakeCameraBackend.h"
#include "triggers/MidiEffectEngine.h"

#include <QDir>

#include <sys/stat.h>

namespace {

using PlaybackTest = PlaybackFixture;

// The single event starts at 0, so its effect is due from the first tick of the playback clock.
Choreography eventFor(const QString& effectID, double seconds) {
    ChoreographyEvent event;
    event.effectID = effectID;
    event.startTime = 0;
    event.duration = seconds;
    Choreography choreography;
    choreography.events = {event};
    return choreography;
}

Choreography colorWashFor(double seconds) {
    return eventFor(QStringLiteral("colorWash"), seconds);
}

} // namespace

TEST_F(PlaybackTest, ANoteStartsTheFirstSongWithItOnTheStandbyDeckWithACut) {
    // Crossfade is on, so the cut checked below can only come from this being the first play.
    model().settings().setIsCrossfadeEnabled(true);
    const Song first = addClip(60, QStringLiteral("First"));
    // Shares the note with the first song; setlist order decides which one plays.
    addClip(60, QStringLiteral("Second"));

    play(60);

    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    EXPECT_TRUE(model().state().isPlaying());
    EXPECT_EQ(model().state().currentSong()->id, first.id);
    EXPECT_EQ(state(first.id), ClipState::playing);
    EXPECT_EQ(model().state().masterOpacity(), 1.0);
    EXPECT_EQ(model().state().logoOpacity(), 0.0);
    EXPECT_TRUE(model().stage().hasPlayedAtLeastOnce());
    // The first play since launch is a cut: the drawn opacities are final at once.
    EXPECT_EQ(model().state().opacityA(), 0.0);
    EXPECT_EQ(model().state().opacityB(), 1.0);
    EXPECT_EQ(model().state().drawnDeckOpacity(ActiveDeck::B, clock.time), 1.0);
    EXPECT_EQ(pendingTaskDelayMs(), 50); // the outgoing deck pauses 0.05 s later
    EXPECT_EQ(model().decks().mapping(ActiveDeck::B), first.id);
    EXPECT_TRUE(model().playbackClock().isRunning());
    EXPECT_EQ(logMessages().last(), QStringLiteral("Play: ") + first.displayName());
    EXPECT_TRUE(waitForPlaying(ActiveDeck::B));
    // The position comes from the running player and not from the manual clock, so it has to be
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return model().state().currentTime() > 0; }));
    EXPECT_NEAR(model().state().duration(), 2.0, 0.1);
}

TEST_F(PlaybackTest, LaterPlaysCrossfadeOnlyWhenCrossfadeIsOnAndLong) {
    struct Case {
        bool isEnabled;
        double milliseconds;
        double drawnAtHalfTime; // deck A's drawn opacity halfway through 0.5 s
        int pauseDelayMs;
    };
    // The pause comes 50 ms after the fade ends: 500 + 50 = 550. With a length of 0, or with
    // crossfade off, there is no fade and just the 50 ms remain.
    const Case cases[] = {{true, 500, 0.5, 550}, {true, 0, 1.0, 50}, {false, 500, 1.0, 50}};
    addClip(60);
    addClip(61);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isEnabled << " " << c.milliseconds);
        model().controller().resetPlayers();
        play(60); // onto one deck, then the next play goes to deck A
        // Playing the song again moves it to the other deck. This leaves deck B active whichever
        // deck the reset left in use, so that note 61 lands on deck A in each case.
        if (model().state().activeDeck() == ActiveDeck::A)
            play(60);
        model().settings().setIsCrossfadeEnabled(c.isEnabled);
        model().settings().setCrossfadeDuration(c.milliseconds);

        // The manual clock stands still during play(), so this is also the time at which the fade
        // starts.
        const double start = clock.time;
        play(61);
        ASSERT_EQ(model().state().activeDeck(), ActiveDeck::A);
        EXPECT_EQ(model().state().opacityA(), 1.0); // the model holds the final values at once
        EXPECT_EQ(model().state().opacityB(), 0.0);
        // 0.25 s into a fade of 0.5 s is halfway, where deck A is drawn at 0.5 and deck B at 1.0 -
        // 0.5. After a cut, deck A is already at 1.0 and deck B at 0.
        EXPECT_DOUBLE_EQ(model().state().drawnDeckOpacity(ActiveDeck::A, start + 0.25),
                         c.drawnAtHalfTime);
        EXPECT_DOUBLE_EQ(model().state().drawnDeckOpacity(ActiveDeck::B, start + 0.25),
                         1.0 - c.drawnAtHalfTime);
        EXPECT_EQ(model().state().drawnDeckOpacity(ActiveDeck::A, start + 0.5), 1.0);
        EXPECT_EQ(pendingTaskDelayMs(), c.pauseDelayMs);
    }
}

TEST_F(PlaybackTest, TheOutgoingDeckIsPausedAfterTheSwitch) {
    addClip(60);
    addClip(61);
    play(60);
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));
    play(61);
    // The outgoing player keeps running after the switch, so that a crossfade has a moving picture
    // to fade from; the pending task is what pauses it.
    EXPECT_GT(model().decks().playerB()->rate(), 0);
    runPendingTask();
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_TRUE(waitForPlaying(ActiveDeck::A));
}

TEST_F(PlaybackTest, AnUnmappedNoteIsAnErrorAndAbortsARunningStopFade) {
    addClip(60);
    play(60);
    // Starts the stop fade and leaves its clean-up pending, which is the state the unmapped note
    // has to abort.
    model().stopPlayback();

    play(99);

    // The order of the entries shows that the fade is aborted before the note is looked up. The
    // old song does not come back, as the next checks confirm.
    EXPECT_EQ(logMessages().mid(logMessages().size() - 2),
              (QStringList{"Abort stop fade -- restarting via note 99", "Note 99 not mapped"}));
    EXPECT_TRUE(lastEntryIsError());
    EXPECT_FALSE(model().state().isPlaying());
    EXPECT_FALSE(model().state().isStopping());
    EXPECT_FALSE(isTaskPending()); // no clean-up and no auto-arm follow
}

TEST_F(PlaybackTest, ASongThatCannotPlayLeavesTheRunningSongItsChoreographyAndClock) {
    Song running = addClip(60);
    running.choreography = colorWashFor(30);
    setSong(running);
    const QString pipe = dir.filePath(QStringLiteral("pipe.mp4"));
    // Opening a named pipe for reading can block until someone writes to it, so the path must be
    // refused by its file type before a player opens it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.mp4")));
    struct Case {
        int note;
        QUrl url;
        QString message; // after the song's name
    };
    // An empty message stands for the "File missing" wording, which a URL that is not a local file
    // gets as well.
    const Case cases[] = {
        {61, QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.mp4"))), {}},
        {62, QUrl(QStringLiteral("https://example.com/clip.mp4")), {}},
        {63, QUrl::fromLocalFile(pipe),
         QStringLiteral(" – The path does not name a regular file.")},
        {64, QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder.mp4"))),
         QStringLiteral(" – The path names a folder, not a video file.")},
    };
    for (const Case& c : cases) {
        // Each song is added with a real clip and gets its bad URL afterwards, so the failure
        // arises when it is triggered and not when it is added.
        Song song = addClip(c.note);
        song.url = c.url;
        setSong(song);
    }

    play(60);
    ASSERT_TRUE(choreography->isActive());
    for (const Case& c : cases) {
        play(c.note);
        // The songs were added in note order from 60, so note 61 is at index 1 and note 64 at
        // index 4.
        const QString name = model().setlist().songs().at(c.note - 60).displayName();
        EXPECT_EQ(logMessages().last(),
                  c.message.isEmpty() ? QStringLiteral("ERROR: File missing: ") + name
                                      : QStringLiteral("ERROR: Cannot play ") + name + c.message);
        EXPECT_TRUE(lastEntryIsError());
        EXPECT_EQ(model().state().currentSong()->id, running.id);
        EXPECT_EQ(state(running.id), ClipState::playing);
        EXPECT_TRUE(choreography->isActive());
        EXPECT_TRUE(model().playbackClock().isRunning());
        EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    }
}

TEST_F(PlaybackTest, AChoreographyRunsOnTheClockElseTheSavedEffectsComeBack) {
    Song choreographed = addClip(60);
    choreographed.choreography = colorWashFor(30);
    setSong(choreographed);
    Song saved = addClip(61);
    // The effect is on just long enough to be captured. Finding it on later therefore proves that
    // the snapshot was restored.
    effects.effect<InvertEffect>().setIsOn(true);
    saved.effectState = effects.captureSnapshot();
    effects.effect<InvertEffect>().setIsOn(false);
    setSong(saved);

    play(60);
    EXPECT_TRUE(choreography->isActive());
    EXPECT_FALSE(
        effects.effect<InvertEffect>().isOn()); // a choreographed song restores no saved state
    // The choreography writes its effects when the clock ticks, so one tick is run by hand before
    // looking.
    model().playbackClock().tick();
    EXPECT_TRUE(effects.effect<ColorWashEffect>().isOn());

    play(61);
    EXPECT_FALSE(choreography->isActive());
    EXPECT_FALSE(
        effects.effect<ColorWashEffect>().isOn()); // handed back when the choreography stopped
    EXPECT_TRUE(effects.effect<InvertEffect>().isOn());
}

TEST_F(PlaybackTest, ReTriggeringThePlayingSongBringsBackTheEffectsItJustHad) {
    Song song = addClip(60);
    // The snapshot is taken before the vignette is switched on, so restoring it on the second
    // trigger would switch the vignette off again.
    song.effectState = effects.captureSnapshot(); // saved with the vignette off
    setSong(song);
    play(60);
    effects.effect<VignetteEffect>().setIsOn(true);

    play(60);

    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::A);
    EXPECT_EQ(state(song.id), ClipState::playing);
    EXPECT_TRUE(effects.effect<VignetteEffect>().isOn());
}

// The song opens on the standby deck (loading meanwhile) and never takes the stage: the running
// song plays on with its choreography and clock, and the armed song waits prerolled again.
TEST_F(PlaybackTest, AnItemThatFailsToLoadIsAnErrorAndChangesNothingThatPlays) {
    // The armed song waits prerolled on the standby deck, the very deck the failing song needs.
    // Arming therefore has to happen again after the failure.
    model().settings().setAutoArmNext(true);
    Song running = addClip(60);
    running.choreography = colorWashFor(30);
    // It loops, so that it still plays however long the arming and the failed load take on a
    // busy machine: its clip alone lasts two seconds.
    running.isLooping = true;
    setSong(running);
    const Song armed = addClip(61);
    const Song song = addClip(62);
    // The file still exists and is a regular file, so it passes the checks made when the note is
    // triggered and fails only while loading.
    spoil(song);
    ASSERT_TRUE(play(60));
    ASSERT_TRUE(waitForPrerolled());

    // triggerNote returns while the item is still loading; play() would have waited past the state
    // checked next.
    model().triggerNote(62);
    EXPECT_EQ(state(song.id), ClipState::loading);
    EXPECT_TRUE(model().standby().isDeckInUse());
    ASSERT_TRUE(hasSettled());

    EXPECT_TRUE(logMessages().last().startsWith(QStringLiteral("Error: item failed to load – ")));
    EXPECT_FALSE(logMessages().contains(QStringLiteral("Play: ") + song.displayName()));
    EXPECT_TRUE(lastEntryIsError());
    EXPECT_EQ(state(song.id), ClipState::idle);
    EXPECT_EQ(model().state().currentSong()->id, running.id);
    EXPECT_EQ(state(running.id), ClipState::playing);
    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    EXPECT_TRUE(choreography->isActive());
    EXPECT_TRUE(model().playbackClock().isRunning());
    // The song is armed again in the background, so the snapshot must be waited for and must name
    // the armed song.
    EXPECT_TRUE(waitUntil([&] {
        const auto snapshot = model().fastPath().snapshot();
        return snapshot && snapshot->songID == armed.id;
    }));
    EXPECT_EQ(state(armed.id), ClipState::armed);
}

// While a song opens on the standby deck: its note again changes nothing, another song's note
// opens that one in its place, and a stop gives it up.
TEST_F(PlaybackTest, ASongStillOpeningIsKeptReplacedOrGivenUp) {
    const Song first = addClip(60);
    const Song second = addClip(61);
    const auto& player = model().decks().player(ActiveDeck::B);

    model().triggerNote(60);
    // Kept for comparison: the same item after the repeated note means that the opening was not
    // started over.
    const auto opened = player->currentItem();
    model().triggerNote(60);
    EXPECT_EQ(player->currentItem(), opened);
    model().triggerNote(61);
    EXPECT_NE(player->currentItem(), opened);
    EXPECT_EQ(state(first.id), ClipState::idle);
    EXPECT_EQ(state(second.id), ClipState::loading);
    ASSERT_TRUE(hasSettled());
    EXPECT_EQ(model().state().currentSong()->id, second.id);
    // A play is logged when a song takes the stage, so the replaced first song must leave no
    // entry.
    EXPECT_EQ(logMessages().filter(QStringLiteral("Play: ")),
              QStringList{QStringLiteral("Play: ") + second.displayName()});

    // The second song is on stage now, so the stop has to give up the opening song as well as end
    // the running one.
    model().triggerNote(60);
    model().stopPlayback();
    EXPECT_FALSE(model().controller().incomingSong().opening());
    EXPECT_EQ(state(first.id), ClipState::idle);
    EXPECT_EQ(model().state().currentSong()->id, second.id) << "until the stop's clean-up";
}

TEST_F(PlaybackTest, EachClockTickFeedsTheChoreographyThenTheMidiEffects) {
    MidiEffectEngine midiEffects{defaults, clock, model().eventLog()};
    midiEffects.setEffectManager(&effects);
    links.midiEffectEngine = &midiEffects;
    Song song = addClip(60);
    song.choreography = colorWashFor(30);
    setSong(song);
    play(60);
    midiEffects.firePreset(midiEffects.presets().first(), 127);
    // Firing the preset may already have set an overlay. Clearing it means that any overlay found
    // after the tick was written by that tick.
    effects.setMidiOverlay(MidiEffectOverlay::zero());

    // Stays empty if the choreography never writes, which fails the comparison with false below
    // just as the wrong order would. Later writes are ignored, as the overlay may be set by then.
    std::optional<bool> wasMidiOverlaySetWhenTheChoreographyWrote;
    QObject::connect(&effects.effect<ColorWashEffect>(), &VideoEffect::willChange, [&] {
        if (!wasMidiOverlaySetWhenTheChoreographyWrote)
            wasMidiOverlaySetWhenTheChoreographyWrote =
                effects.midiOverlay() != MidiEffectOverlay::zero();
    });
    // Moves time on by 10 ms, so that the tick finds the preset under way.
    clock.time += 0.01;
    model().playbackClock().tick();
    EXPECT_EQ(wasMidiOverlaySetWhenTheChoreographyWrote, false);
    EXPECT_NE(effects.midiOverlay(), MidiEffectOverlay::zero());
}

TEST_F(PlaybackTest, AChoreographyWithCameraEventsKeepsTheCameraRunningWhileItPlays) {
    auto backend = std::make_unique<FakeCameraBackend>();
    // The devices are set before the backend is moved into the manager, after which the test no
    // longer holds it.
    backend->devices = {{QStringLiteral("cam-0"), QStringLiteral("Camera")}};
    const auto overlays = std::make_shared<OverlayManager>(defaults, std::move(backend));
    links.overlayManager = overlays;
    Song withCamera = addClip(60);
    withCamera.choreography = eventFor(QStringLiteral("camera"), 30);
    setSong(withCamera);
    Song withoutCamera = addClip(61);
    withoutCamera.choreography = colorWashFor(30);
    setSong(withoutCamera);

    // The song without camera events goes first, to show that a choreography alone does not start
    // the camera.
    play(61);
    EXPECT_FALSE(overlays->keepCameraAlive());
    EXPECT_FALSE(overlays->ensureCameraCapture().isStarting());

    play(60);
    EXPECT_TRUE(overlays->keepCameraAlive());
    // The capture starts in the background, so running is waited for, while the keep-alive flag is
    // already set when play() returns.
    EXPECT_TRUE(waitUntil([&] { return overlays->ensureCameraCapture().isRunning(); }));
    model().stopPlayback();
    // The flag drops with the call to stop and does not wait for the clean-up after the fade.
    EXPECT_FALSE(overlays->keepCameraAlive());

    play(60);
    EXPECT_TRUE(overlays->keepCameraAlive());
    play(61);
    EXPECT_FALSE(overlays->keepCameraAlive()) << "the next song's start ends the choreography";
}
