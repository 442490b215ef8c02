/*
 * Checks how an armed song gets ready on the standby deck and who may start it. Arming loads and
 * prerolls in the background, so a test that needs a ready video waits for the preroll before it
 * looks at the deck or the snapshot. From then on a note from another thread can start the waiting
 * player through the fast path, and playing the note on the main thread takes that player over as
 * the active deck. Other cases cover disarming, failed loads, file access counts, automatic arming
 * and optimised copies, all on the model the fixture supplies.
 */
#include "PlaybackFixture.h"
#include "support/StampedCopy.h"

#include "triggers/MidiEffectEngine.h"
#include "triggers/TriggerRouter.h"

#include <thread>

namespace {

using ArmingTest = PlaybackFixture;

// Runs the fast path off the main thread, as a MIDI callback would. The join comes before
// hasStarted is read, so a plain bool is enough, and the caller sees the player as the call left
// it.
bool fireFromAnotherThread(VideoPlayerModel& model, int note) {
    bool hasStarted = false;
    std::thread midiThread([&] { hasStarted = model.firePrerolledFastPath(note); });
    midiThread.join();
    return hasStarted;
}

} // namespace

TEST_F(ArmingTest, AnArmedVideoLoadsThenWaitsPrerolledOnTheStandbyDeck) {
    const Song song = addClip(60, QStringLiteral("Next"));
    model().arming().armSong(song.id);
    // Read before anything waits for the load. The armed ID is set from the start, so it does not
    // tell that the song is ready; the state does.
    EXPECT_EQ(state(song.id), ClipState::loading);
    EXPECT_EQ(model().arming().armedMappingID(), song.id);

    ASSERT_TRUE(waitForPrerolled());
    EXPECT_EQ(state(song.id), ClipState::armed);
    EXPECT_TRUE(model().arming().preloadedAssets().contains(song.id));
    EXPECT_EQ(model().standby().prerolledStandbyDeck(), ActiveDeck::B);
    EXPECT_EQ(model().fastPath().snapshot()->note, 60);
    // The whole list is compared, so an extra entry or a changed order fails too.
    EXPECT_EQ(logMessages(), (QStringList{"Armed: " + song.displayName(),
                                          "Prerolled: " + song.displayName() + " on deck B"}));
    const auto item = model().decks().playerB()->currentItem();
    EXPECT_FALSE(item->isAudioEnabled()); // silent while it waits
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
}

TEST_F(ArmingTest, TheFastPathStartsOnlyThePrerolledSongAndTheTriggerTakesItOver) {
    // An offset other than zero lets the take-over's seek be told from a player left at the start:
    // with the tolerance of 0.2 below, times from 0.05 to 0.45 pass and 0 fails.
    model().settings().setVideoLatencyOffset(0.25);
    const Song song = addClip(60);
    model().arming().armSong(song.id);
    ASSERT_TRUE(waitForPrerolled());
    const auto prerolledItem = model().decks().playerB()->currentItem();

    // A note other than the armed one is refused and must leave the waiting player stopped.
    EXPECT_FALSE(fireFromAnotherThread(model(), 61));
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_TRUE(fireFromAnotherThread(model(), 60));
    EXPECT_GT(model().decks().playerB()->rate(), 0);
    EXPECT_FALSE(model().state().isPlaying()); // the picture switches only on the main thread

    play(60);
    EXPECT_EQ(model().decks().playerB()->currentItem(), prerolledItem); // reused, not a new item
    EXPECT_GT(model().decks().playerB()->rate(), 0);
    EXPECT_TRUE(prerolledItem->isAudioEnabled());
    EXPECT_NEAR(model().decks().playerB()->currentTime(), 0.25, 0.2); // moved to the latency offset
    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    // The take-over uses up both the snapshot and the fired mark, so the same preroll cannot be
    // started twice.
    EXPECT_FALSE(model().fastPath().snapshot());
    EXPECT_FALSE(model().fastPath().fired());
    EXPECT_FALSE(model().standby().prerolledStandbyDeck());
    EXPECT_FALSE(fireFromAnotherThread(model(), 60)); // taken over: nothing left to fire
}

// A note that has fired is no proof that the player still runs: the take-over has to bring the
// rate above 0 itself.
TEST_F(ArmingTest, TheTakeOverStartsAPrerolledPlayerThatIsNotRunning) {
    const Song song = addClip(60);
    model().arming().armSong(song.id);
    ASSERT_TRUE(waitForPrerolled());
    ASSERT_TRUE(fireFromAnotherThread(model(), 60));
    model().decks().playerB()->pause(); // stopped again before the main thread takes over

    play(60);
    EXPECT_GT(model().decks().playerB()->rate(), 0);
}

// Each claim on note 60 is set, tried and withdrawn before the next, so every refusal has a single
// cause.
TEST_F(ArmingTest, TheFastPathLeavesNotesToThoseThatTakeThemFirst) {
    // Declared before the router, which keeps its address, so that it is destroyed after it.
    MidiEffectEngine midiEffects{defaults, clock, model().eventLog()};
    TriggerRouter router{&model(), &midiEffects};
    links.triggerRouter = &router;
    links.midiEffectEngine = &midiEffects;
    const Song song = addClip(60);
    model().arming().armSong(song.id);
    ASSERT_TRUE(waitForPrerolled());

    router.setMidiLearnArmed(true);
    EXPECT_FALSE(fireFromAnotherThread(model(), 60));
    router.setMidiLearnArmed(false);

    model().settings().setGlobalStopNote(60);
    EXPECT_FALSE(fireFromAnotherThread(model(), 60));
    model().settings().setGlobalStopNote(std::nullopt);

    MidiEffectMapping mapping;
    mapping.note = 60;
    mapping.presetID = midiEffects.presets().first().id;
    midiEffects.addEffectMapping(mapping);
    EXPECT_FALSE(fireFromAnotherThread(model(), 60));
    midiEffects.setMappings({});

    // None of the three refusals may have started the player. The same note then fires, which
    // shows that the song was ready and only the claims held it back.
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_TRUE(fireFromAnotherThread(model(), 60));
}

TEST_F(ArmingTest, ArmingAnotherSongWhileOneLoadsLeavesOnlyTheLastArmed) {
    const Song first = addClip(60);
    const Song second = addClip(61);
    model().arming().armSong(first.id);
    // Armed without waiting, so the first song's load is still under way when it loses its place.
    model().arming().armSong(second.id);
    EXPECT_EQ(state(first.id), ClipState::idle);
    EXPECT_EQ(model().arming().armedMappingID(), second.id);

    ASSERT_TRUE(waitForPrerolled());
    EXPECT_EQ(model().fastPath().snapshot()->songID, second.id);
    // Checked after the second song's preroll: the abandoned load must not leave its asset behind.
    EXPECT_FALSE(model().arming().preloadedAssets().contains(first.id));
    EXPECT_EQ(state(first.id), ClipState::idle);
    EXPECT_EQ(state(second.id), ClipState::armed);
}

TEST_F(ArmingTest, ArmingFollowsTheStateTable) {
    const Song video = addClip(60);
    model().editor().addGeneratorSong(GeneratorType::plasma, 61, false);
    const Song generator = model().setlist().songs().last();

    model().arming().armSong(generator.id); // a generator is armed at once
    EXPECT_EQ(state(generator.id), ClipState::armed);
    EXPECT_EQ(logMessages().last(), QStringLiteral("Armed: Plasma"));

    model().arming().toggleArm(video.id); // arms the video, disarms the generator
    EXPECT_EQ(state(generator.id), ClipState::idle);
    // Waits until deck B holds the video, so that the disarm below has an item to clear.
    ASSERT_TRUE(waitForPrerolled());

    model().arming().toggleArm(video.id); // disarms
    EXPECT_EQ(state(video.id), ClipState::idle);
    EXPECT_FALSE(model().arming().armedMappingID());
    EXPECT_FALSE(model().fastPath().snapshot());
    EXPECT_FALSE(model().decks().playerB()->currentItem());
    model().arming().disarmSong(generator.id); // not the armed one: nothing
    EXPECT_EQ(state(generator.id), ClipState::idle);

    play(60);
    model().arming().armSong(video.id); // the playing song stays playing while it is armed
    EXPECT_EQ(state(video.id), ClipState::playing);
    // Here the disarm must spare deck B, because the song is playing from it; above, the same call
    // on a waiting song emptied the deck.
    model().arming().disarmSong(video.id);
    EXPECT_EQ(state(video.id), ClipState::playing);
    EXPECT_TRUE(model().decks().playerB()->currentItem());

    model().arming().armSong(QUuid::createUuid()); // no such song: nothing changes
    EXPECT_FALSE(model().arming().armedMappingID());
}

TEST_F(ArmingTest, ASongWhoseFileCannotBePlayedIsAnErrorAndNotArmed) {
    const Song song = addClip(60);
    spoil(song);

    model().arming().armSong(song.id);
    // The failure arrives later and shows as the armed ID going away; a preroll would never come.
    ASSERT_TRUE(waitUntil([&] { return !model().arming().armedMappingID(); }));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Error loading ") + song.displayName());
    EXPECT_TRUE(lastEntryIsError());
    EXPECT_EQ(state(song.id), ClipState::idle);
    // The map must be empty, so a hold left over from the failed load is caught.
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
}

// Follows one song's count: 1 from playing, 2 once armed as well, back to 1 when the next song is
// armed, and 1 to the end because the deck still holds the file.
TEST_F(ArmingTest, DisarmingGivesBackOnlyTheAccessItsArmTook) {
    const Song song = addClip(60);
    const Song next = addClip(61);
    play(60); // the deck holds the file
    ASSERT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
    model().arming().armSong(song.id);
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 2);

    // Arming the next song while the playing one still loads gives back its arm's hold once;
    // the end of that load gives back nothing more.
    model().arming().armSong(next.id);
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
    ASSERT_TRUE(waitForPrerolled());
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
    // The song is no longer the armed one, so this must not take the deck's own hold.
    model().arming().disarmSong(song.id);
    EXPECT_EQ(model().access().accessHoldCountByID().value(song.id), 1);
}

TEST_F(ArmingTest, AutoArmArmsTheSongAfterTheGivenOne) {
    for (int note = 0; note < 3; ++note)
        model().editor().addGeneratorSong(GeneratorType::plasma, note, false);
    const QList<Song> songs = model().setlist().songs();
    struct Case {
        bool isOn;
        QUuid after;
        std::optional<QUuid> armed;
    };
    // An ID that is not in the setlist leads to the first song.
    const Case cases[] = {
        {true, songs[0].id, songs[1].id},
        {true, songs[2].id, std::nullopt}, // after the last song: no wrap
        {true, QUuid::createUuid(), songs[0].id},
        {false, songs[0].id, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts each case with nothing armed; otherwise the second would still find songs[1]
        // armed by the first.
        if (const auto armed = model().arming().armedMappingID())
            model().arming().disarmSong(*armed);
        model().settings().setAutoArmNext(c.isOn);
        model().arming().armNextAfter(c.after);
        EXPECT_EQ(model().arming().armedMappingID(), c.armed);
    }
    model().settings().setAutoArmNext(true);
    model().arming().armNextAfter(songs[0].id);
    // Arming a generator logs at once, so with the history cleared a repeated arm would show as a
    // new entry.
    model().eventLog().clearLogHistory();
    model().arming().armNextAfter(songs[0].id); // already armed: not armed again
    EXPECT_TRUE(logMessages().isEmpty());
}

TEST_F(ArmingTest, ASongWithAnOptimisedCopyArmsAndPlaysTheCopy) {
    const Song song = addClip(60);
    OptimizedCopies& copies = model().optimizedCopies();
    copies.setOutputDirectory(dir.filePath(QStringLiteral("optimized")));
    const QString copy = copies.optimizedPath(song.url.toLocalFile());
    // The copy has to exist before the song is armed, as the preloaded asset is expected to point
    // to it already.
    ASSERT_TRUE(makeStampedCopy(song.url.toLocalFile(), copy));

    model().arming().armSong(song.id);
    ASSERT_TRUE(waitForPrerolled());
    EXPECT_EQ(model().arming().preloadedAssets().value(song.id).path, copy);
    play(60);
    // Playing must stay with the copy that was prerolled and not go back to the song's own file.
    EXPECT_EQ(model().decks().playerB()->currentItem()->path(), copy);
}
