#include "ModelFixture.h"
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
        model().addVideoSongs(QUrl::fromLocalFile(path), note, false);
        return model().songs().last();
    }
};

TEST_F(DecksTest, EachDeckShowsOneVideoSourceOverItsOwnPlayerUntilReplaced) {
    const auto first = model().textureSourceA();
    EXPECT_EQ(model().textureSourceA(), first);
    const auto video = std::dynamic_pointer_cast<VideoTextureSource>(first);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->player(), model().playerA());
    const auto deckB = std::dynamic_pointer_cast<VideoTextureSource>(model().textureSourceB());
    ASSERT_TRUE(deckB);
    EXPECT_EQ(deckB->player(), model().playerB());
    EXPECT_NE(model().playerA(), model().playerB());

    const auto still = std::make_shared<StillSource>();
    Access::setTextureSource(model(), ActiveDeck::A, still);
    EXPECT_EQ(model().textureSourceA(), still);
}

TEST_F(DecksTest, ResetStopsBothDecksAtOnceAndLeavesOnlyTheArmedSongArmed) {
    const Song playing = addClipSong(60);
    const Song armed = addClipSong(61);
    const Song other = addClipSong(62);
    const auto item = MediaTesting::load(*model().playerA(), playing.url.toLocalFile());
    model().playerA()->play();
    model().playerB()->play();
    Access::setPlaying(model(), playing);
    Access::setArmed(model(), armed.id);
    Access::setDeckSong(model(), ActiveDeck::A, playing.id);
    ASSERT_TRUE(model().resolvePlaybackURL(playing)); // the deck's access hold
    for (const Song& song : {playing, armed, other})
        model().setClipState(song.id, ClipState::playing);
    Access::setTextureSource(model(), ActiveDeck::B, std::make_shared<StillSource>());
    const auto sourceA = model().textureSourceA();

    QSignalSpy changes(&model(), &VideoPlayerModel::changed);
    model().resetPlayers();

    EXPECT_EQ(model().playerA()->rate(), 0);
    EXPECT_EQ(model().playerB()->rate(), 0);
    EXPECT_EQ(model().playerA()->currentItem(), item); // items stay
    EXPECT_FALSE(model().isPlaying());
    EXPECT_FALSE(model().isStopping());
    EXPECT_FALSE(model().currentSong());
    EXPECT_FALSE(model().deckA_MappingID());
    EXPECT_TRUE(model().accessHoldCountByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(playing.url), 0);
    EXPECT_EQ(model().textureSourceA(), sourceA); // a video source stays
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoTextureSource>(model().textureSourceB()));
    EXPECT_EQ(song(0).state, ClipState::idle);
    EXPECT_EQ(song(1).state, ClipState::armed);
    EXPECT_EQ(song(2).state, ClipState::idle);
    EXPECT_EQ(changes.count(), 1 + 3); // isPlaying, then one per song
    // What a reset leaves alone.
    EXPECT_EQ(model().armedMappingID(), armed.id);
    EXPECT_EQ(model().activeDeck(), ActiveDeck::A);
    EXPECT_EQ(model().masterOpacity(), 1);
}

TEST_F(DecksTest, LoadingAProjectLeavesNothingOfTheOldStandbyDeck) {
    const Song armed = addClipSong(61);
    const Song stray = addClipSong(62);
    Access::setArmed(model(), armed.id);
    model().setClipState(armed.id, ClipState::armed);
    ASSERT_TRUE(model().resolvePlaybackURL(armed)); // the arm's access hold
    MediaTesting::load(*model().playerB(), armed.url.toLocalFile());
    Access::setPrerolled(model(), armed, ActiveDeck::B);
    ASSERT_EQ(model().prerolledStandbyDeck(), ActiveDeck::B);

    QFile file(dir.filePath(QStringLiteral("Next.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version":4,"songs":[]})");
    file.close();
    dialogs->answers = {QUrl::fromLocalFile(file.fileName())};
    model().loadProject(nullptr, nullptr);

    EXPECT_EQ(model().armedMappingID(), std::nullopt);
    EXPECT_EQ(model().prerolledDeck().has_value(), false);
    EXPECT_EQ(model().prerolledStandbyDeck(), std::nullopt);
    EXPECT_FALSE(model().fastPathSnapshot());
    EXPECT_EQ(Access::fastPathFired(model()), std::nullopt);
    EXPECT_EQ(model().playerB()->currentItem(), nullptr);
    EXPECT_TRUE(model().accessHoldCountByID().isEmpty());
    EXPECT_EQ(Bookmark::accessCount(armed.url), 0);
    EXPECT_TRUE(model().songs().isEmpty());

    // A preroll left behind by a song that is no longer armed goes too.
    model().setSongs({stray});
    MediaTesting::load(*model().playerA(), stray.url.toLocalFile());
    Access::setPrerolled(model(), stray, ActiveDeck::A);
    dialogs->answers = {QUrl::fromLocalFile(file.fileName())};
    model().loadProject(nullptr, nullptr);
    EXPECT_FALSE(model().prerolledDeck());
    EXPECT_FALSE(model().fastPathSnapshot());
    EXPECT_EQ(model().playerA()->currentItem(), nullptr);
}

TEST_F(DecksTest, DisarmingThePlayingSongKeepsItsPictureButNotItsStandbyRecords) {
    const Song song = addClipSong(60);
    const auto item = MediaTesting::load(*model().playerB(), song.url.toLocalFile());
    Access::setPlaying(model(), song);
    Access::setArmed(model(), song.id);
    Access::setPrerolled(model(), song, ActiveDeck::B);
    model().setClipState(song.id, ClipState::playing);

    model().disarmSong(QUuid::createUuid()); // not the armed song: nothing
    EXPECT_EQ(model().armedMappingID(), song.id);

    model().disarmSong(song.id);
    EXPECT_EQ(model().armedMappingID(), std::nullopt);
    EXPECT_EQ(model().playerB()->currentItem(), item);
    EXPECT_EQ(this->song(0).state, ClipState::playing);
    EXPECT_FALSE(model().prerolledDeck());
    EXPECT_FALSE(model().fastPathSnapshot());
}

TEST_F(DecksTest, ChangingTheArmedSongsSourceLeavesNothingArmed) {
    const Song song = addClipSong(60);
    Access::setArmed(model(), song.id);
    MediaTesting::load(*model().playerB(), song.url.toLocalFile());
    Access::setPrerolled(model(), song, ActiveDeck::B);
    model().changeSongSource(song.id, {SongSourceChange::BuiltInGenerator{GeneratorType::plasma}});
    EXPECT_EQ(model().armedMappingID(), std::nullopt);
    EXPECT_FALSE(model().prerolledDeck());
    EXPECT_EQ(model().playerB()->currentItem(), nullptr);
    EXPECT_EQ(this->song(0).state, ClipState::idle);
}

TEST_F(DecksTest, SavingCommitsTheLiveEffectsIntoTheSongOnScreen) {
    EffectManager effects(defaults);
    model().setEffectManager(&effects);
    model().addGeneratorSong(GeneratorType::plasma, 1, false);
    model().addGeneratorSong(GeneratorType::spiral, 2, false);
    Access::setPlaying(model(), song(1));
    effects.kaleidoscope().setIsOn(true);

    dialogs->answers = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("Show.json")))};
    model().saveProject(nullptr, nullptr);
    EXPECT_FALSE(song(0).effectState);
    ASSERT_TRUE(song(1).effectState);
    EXPECT_EQ(song(1).effectState->toJson(), effects.captureSnapshot().toJson());
    EXPECT_TRUE(song(1).effectState->effects.at(12).isOn); // kaleidoscope
}

} // namespace
