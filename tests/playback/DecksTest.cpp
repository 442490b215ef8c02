/*
 * Checks which records of playing, armed and prerolled songs survive a reset, a project load, a
 * disarm, a source change and a save. Apart from the first, the tests write these records straight
 * into the model through Access instead of playing songs, and put clips on the decks by hand where
 * they need them. A record therefore has to be set up first for its later absence to mean
 * something. The results are read back from the decks, the setlist and the access holds.
 */
#include "ModelFixture.h"
#include "ModelNotifications.h"
#include "VideoPlayerModelTestAccess.h"
#include "platform/Bookmark.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "render/VideoTextureSource.h"
#include "support/ClipMaker.h"
#include "support/MediaTesting.h"

#include <QSignalSpy>

namespace {

using Access = VideoPlayerModelTestAccess;

// A picture source that is not a video (as a generator song's is).
class StillSource final : public TextureSource {
public:
    // The source never gives a frame, since the tests look only at which object a deck holds and
    // whether it is a VideoTextureSource.
    void setup(QOpenGLFunctions_4_3_Core*) override {}
    std::optional<TextureFrame> frame(double, QSizeF) override { return std::nullopt; }
    std::optional<TextureFrame> cachedFrame() const override { return std::nullopt; }
    int preferredFPS() const override { return 60; }
    bool needsFPSUpdate() const override { return false; }
    void setNeedsFPSUpdate(bool) override {}
};

class DecksTest : public ModelFixture {
protected:
    ClipMaker clips;

    // A video song of a real clip, added to the setlist with its bookmark.
    Song addClipSong(int note) {
        const QString path = clips.make(ClipMaker::Spec().seconds(0.5));
        model().editor().addVideoSongs(QUrl::fromLocalFile(path), note, false);
        // The new song is taken from the end of the setlist and returned as a copy, so a test can
        // still use its id and url after a project load has emptied the setlist.
        return model().setlist().songs().last();
    }
};

// Asking twice must give the same object, not a new source for each call. A source set from
// outside then takes the video source's place on that deck.
TEST_F(DecksTest, EachDeckShowsOneVideoSourceOverItsOwnPlayerUntilReplaced) {
    const auto first = model().decks().textureSource(ActiveDeck::A);
    EXPECT_EQ(model().decks().textureSource(ActiveDeck::A), first);
    const auto video = std::dynamic_pointer_cast<VideoTextureSource>(first);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->player(), model().decks().playerA());
    const auto deckB =
        std::dynamic_pointer_cast<VideoTextureSource>(model().decks().textureSource(ActiveDeck::B));
    ASSERT_TRUE(deckB);
    EXPECT_EQ(deckB->player(), model().decks().playerB());
    EXPECT_NE(model().decks().playerA(), model().decks().playerB());

    const auto still = std::make_shared<StillSource>();
    model().decks().setTextureSource(ActiveDeck::A, still);
    EXPECT_EQ(model().decks().textureSource(ActiveDeck::A), still);
}

TEST_F(DecksTest, ResetStopsBothDecksAtOnceAndLeavesOnlyTheArmedSongArmed) {
    // Three songs cover the three outcomes: one that plays, one that is armed, and one that is
    // neither.
    const Song playing = addClipSong(60);
    const Song armed = addClipSong(61);
    const Song other = addClipSong(62);
    const auto item = MediaTesting::load(*model().decks().playerA(), playing.url.toLocalFile());
    model().decks().playerA()->play();
    model().decks().playerB()->play();
    Access::setPlaying(model(), playing);
    Access::setArmed(model(), armed.id);
    Access::setDeckSong(model(), ActiveDeck::A, playing.id);
    ASSERT_TRUE(model().access().resolvePlaybackURL(playing)); // the deck's access hold
    // All three are marked as playing, whatever their role, so that the reset has to change each
    // of them: two go to idle and the armed one to armed.
    for (const Song& song : {playing, armed, other})
        model().setlist().setClipState(song.id, ClipState::playing);
    // Deck B gets a source that is not a video and deck A keeps its own, which shows that a reset
    // replaces only what is not a video source already.
    model().decks().setTextureSource(ActiveDeck::B, std::make_shared<StillSource>());
    const auto sourceA = model().decks().textureSource(ActiveDeck::A);

    // Counting starts after the set-up, whose own changes would otherwise be added to the 5
    // expected below.
    const auto changes = countNotifications(model());
    model().controller().resetPlayers();

    EXPECT_EQ(model().decks().playerA()->rate(), 0);
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
    EXPECT_EQ(model().decks().playerA()->currentItem(), item); // items stay
    EXPECT_FALSE(model().state().isPlaying());
    EXPECT_FALSE(model().state().isStopping());
    EXPECT_FALSE(model().state().currentSong());
    EXPECT_FALSE(model().decks().mapping(ActiveDeck::A));
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    // The hold is checked twice: in the model's own count and in Bookmark's count for the file,
    // which must both be back at nothing.
    EXPECT_EQ(Bookmark::accessCount(playing.url), 0);
    EXPECT_EQ(model().decks().textureSource(ActiveDeck::A), sourceA); // a video source stays
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoTextureSource>(
        model().decks().textureSource(ActiveDeck::B)));
    EXPECT_EQ(song(0).state, ClipState::idle);
    EXPECT_EQ(song(1).state, ClipState::armed);
    EXPECT_EQ(song(2).state, ClipState::idle);
    EXPECT_EQ(changes->count(), 1 + 1 + 3); // isPlaying, the current song, then one per song
    // What a reset leaves alone.
    EXPECT_EQ(model().arming().armedMappingID(), armed.id);
    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::A);
    EXPECT_EQ(model().state().masterOpacity(), 1);
}

TEST_F(DecksTest, LoadingAProjectLeavesNothingOfTheOldStandbyDeck) {
    // Both songs are created before the first load. The second half puts the stray one back into
    // the setlist after that load has emptied it.
    const Song armed = addClipSong(61);
    const Song stray = addClipSong(62);
    Access::setArmed(model(), armed.id);
    model().setlist().setClipState(armed.id, ClipState::armed);
    ASSERT_TRUE(model().access().resolvePlaybackURL(armed)); // the arm's access hold
    MediaTesting::load(*model().decks().playerB(), armed.url.toLocalFile());
    Access::setPrerolled(model(), armed, ActiveDeck::B);
    // Makes sure that the hand-made preroll counts as a standby deck; otherwise the checks after
    // the load would pass without anything having been cleared.
    ASSERT_EQ(model().standby().prerolledStandbyDeck(), ActiveDeck::B);

    QFile file(dir.filePath(QStringLiteral("Next.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The project has no songs, so whatever is still armed, prerolled or held after loading it can
    // only come from the old one.
    file.write(R"({"version":4,"songs":[]})");
    file.close();
    dialogs->answers = {QUrl::fromLocalFile(file.fileName())};
    loadProject(nullptr, nullptr);

    EXPECT_EQ(model().arming().armedMappingID(), std::nullopt);
    EXPECT_EQ(model().standby().prerolledDeck().has_value(), false);
    EXPECT_EQ(model().standby().prerolledStandbyDeck(), std::nullopt);
    EXPECT_FALSE(model().fastPath().snapshot());
    EXPECT_EQ(model().fastPath().fired(), std::nullopt);
    EXPECT_EQ(model().decks().playerB()->currentItem(), nullptr);
    EXPECT_TRUE(model().access().accessHoldCountByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(armed.url), 0);
    EXPECT_TRUE(model().setlist().songs().isEmpty());

    // A preroll left behind by a song that is no longer armed goes too.
    model().setlist().setSongs({stray});
    MediaTesting::load(*model().decks().playerA(), stray.url.toLocalFile());
    // No song is armed this time, so a clean-up that went by the armed song's id would miss this
    // preroll and leave its clip on deck A.
    Access::setPrerolled(model(), stray, ActiveDeck::A);
    dialogs->answers = {QUrl::fromLocalFile(file.fileName())};
    loadProject(nullptr, nullptr);
    EXPECT_FALSE(model().standby().prerolledDeck());
    EXPECT_FALSE(model().fastPath().snapshot());
    EXPECT_EQ(model().decks().playerA()->currentItem(), nullptr);
}

// The song is playing and armed at once, with its clip on deck B serving both. Disarming must drop
// the armed id, the preroll and the fast path's snapshot, but not take the clip off the deck or
// change the song's playing state.
TEST_F(DecksTest, DisarmingThePlayingSongKeepsItsPictureButNotItsStandbyRecords) {
    const Song song = addClipSong(60);
    const auto item = MediaTesting::load(*model().decks().playerB(), song.url.toLocalFile());
    Access::setPlaying(model(), song);
    Access::setArmed(model(), song.id);
    Access::setPrerolled(model(), song, ActiveDeck::B);
    model().setlist().setClipState(song.id, ClipState::playing);

    // A disarm names the song it is meant for, so one with another id must not touch the song that
    // is armed.
    model().arming().disarmSong(QUuid::createUuid()); // not the armed song: nothing
    EXPECT_EQ(model().arming().armedMappingID(), song.id);

    model().arming().disarmSong(song.id);
    EXPECT_EQ(model().arming().armedMappingID(), std::nullopt);
    EXPECT_EQ(model().decks().playerB()->currentItem(), item);
    // The local variable hides the fixture's method of the same name, hence the explicit this. The
    // state is read from the setlist again because the local copy does not follow changes.
    EXPECT_EQ(this->song(0).state, ClipState::playing);
    EXPECT_FALSE(model().standby().prerolledDeck());
    EXPECT_FALSE(model().fastPath().snapshot());
}

// Here the armed song is not playing, so unlike a disarm during play its clip leaves deck B as
// well. A clip kept there would belong to a source that the song no longer has.
TEST_F(DecksTest, ChangingTheArmedSongsSourceLeavesNothingArmed) {
    const Song song = addClipSong(60);
    Access::setArmed(model(), song.id);
    MediaTesting::load(*model().decks().playerB(), song.url.toLocalFile());
    Access::setPrerolled(model(), song, ActiveDeck::B);
    model().editor().changeSongSource(song.id,
                                      {SongSourceChange::BuiltInGenerator{GeneratorType::plasma}});
    EXPECT_EQ(model().arming().armedMappingID(), std::nullopt);
    EXPECT_FALSE(model().standby().prerolledDeck());
    EXPECT_EQ(model().decks().playerB()->currentItem(), nullptr);
    EXPECT_EQ(this->song(0).state, ClipState::idle);
}

TEST_F(DecksTest, SavingCommitsTheLiveEffectsIntoTheSongOnScreen) {
    EffectManager effects(defaults);
    // The model holds a pointer to these links, so a manager named after its construction still
    // reaches it.
    links.effectManager = &effects;
    model().editor().addGeneratorSong(GeneratorType::plasma, 1, false);
    model().editor().addGeneratorSong(GeneratorType::spiral, 2, false);
    // Indexes count from 0: song(1) is the spiral song with note 2. The plasma song is there to
    // show that a save leaves songs that are not on screen without an effect state.
    Access::setPlaying(model(), song(1));
    effects.effect<KaleidoscopeEffect>().setIsOn(true);

    dialogs->answers = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show.json")))};
    model().saveProject(nullptr, nullptr);
    EXPECT_FALSE(song(0).effectState);
    ASSERT_TRUE(song(1).effectState);
    // The manager is captured again after the save and compared as JSON, so the whole snapshot has
    // to match and not just the one effect switched on above.
    EXPECT_EQ(song(1).effectState->toJson(), effects.captureSnapshot().toJson());
    EXPECT_TRUE(song(1).effectState->effects.at(12).isOn); // kaleidoscope
}

} // namespace
