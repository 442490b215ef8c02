// The road from a note to the stage: two clips of different colours played on the model's decks
// and drawn by the output view, on a clock the test moves.
#include "ColourClipShow.h"
#include "output-ui/OutputView.h"
#include "output-ui/PlayerStackView.h"
#include "platform/MainThreadDeleter.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "render/EffectManager.h"
#include "support/SurfacePicture.h"

#include <QFile>
#include <QRandomGenerator>

#include <optional>

#include <thread>

namespace {

bool isRed(const std::vector<int>& rgb) {
    return rgb[0] > 200 && rgb[1] < 40 && rgb[2] < 40;
}
bool isBlue(const std::vector<int>& rgb) {
    return rgb[2] > 200 && rgb[0] < 40 && rgb[1] < 40;
}
// Some red shows, on its own or mixed in.
bool hasRed(const std::vector<int>& rgb) {
    return rgb[0] > 30;
}
QString text(const std::vector<int>& rgb) {
    return QStringLiteral("%1,%2,%3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
}

// The song waits prerolled on the standby deck, for the fast path to start it.
bool isPrerolledOnStandby(VideoPlayerModel& model, const QUuid& songID) {
    const auto snapshot = model.fastPath().snapshot();
    return snapshot && snapshot->songID == songID &&
           snapshot->deck == model.state().standbyDeck();
}

// The show's output view on screen, at the size the show's clips have.
struct ShownOutput {
    explicit ShownOutput(ColourClipShow& show)
        : view(show.model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
               nullptr, OutputWindowManager::renderActivityThreshold) {
        view.resize(160, 90);
        view.show();
    }
    PlayerSurface& surface() { return view.decks()->surface(); }

    OutputView view;
};

} // namespace

TEST(StagePlaybackTest, ANoteCrossfadesFromClipToClipAndAStopFadesToTheIdleImage) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    ManualClock& clock = show.clock;
    QImage idle(16, 9, QImage::Format_RGBA8888);
    idle.fill(Qt::green);
    model.stage().setFallbackImage(idle);

    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();

    ASSERT_TRUE(show.crossfadesFromRedToBlue(surface));

    std::vector<int> seen;
    model.stopPlayback();
    clock.time = clock.time + model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));
    ASSERT_TRUE(waitUntil([&] {
        seen = compositeCentre(surface);
        return seen[1] > 200 && seen[0] < 40 && seen[2] < 40;
    })) << "the idle image: "
        << seen[0] << "," << seen[1] << "," << seen[2];
}

// The deck that takes a song whose file cannot play keeps nothing of the song it played before.
TEST(StagePlaybackTest, AfterAStopASongThatFailsToLoadLeavesTheOutputBlack) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    const QString broken = show.clips.path(QStringLiteral("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    model.editor().addVideoSongs(QUrl::fromLocalFile(broken), 62, false);
    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();

    std::vector<int> seen;
    for (const int note : {60, 61}) { // red on deck B, then blue on deck A
        ASSERT_TRUE(show.play(note));
        ASSERT_TRUE(waitUntil([&] {
            seen = compositeCentre(surface);
            return std::max(seen[0], seen[2]) > 200;
        })) << note;
    }
    model.stopPlayback();
    show.clock.time += model.settings().stopFadeOutDuration() / 1000.0;
    ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));

    model.triggerNote(62); // on deck B, which showed red
    const auto& item = model.decks().player(ActiveDeck::B)->currentItem();
    ASSERT_TRUE(waitUntil([&] { return item->status() == MediaItem::Status::Failed; }));
    for (int look = 0; look < 5; ++look) {
        seen = compositeCentre(surface);
        EXPECT_EQ(seen, (std::vector<int>{0, 0, 0})) << seen[0] << "," << seen[1] << "," << seen[2];
        waitUntil([] { return false; }, 50);
    }
}

// The fast path's note reaches the screen on the render thread alone: the armed clip is on the
// output before the main thread has heard of the note, and stays there once it takes it over.
TEST(StagePlaybackTest, TheFastPathPutsTheArmedClipOnScreenBeforeTheMainThreadTakesTheNote) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    OutputView view(model, show.windowManager, makeMainThreadShared<EffectManager>(show.defaults),
                    nullptr, OutputWindowManager::renderActivityThreshold);
    view.resize(160, 90);
    view.show();
    PlayerSurface& surface = view.decks()->surface();

    model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(surface)); }));
    model.arming().armSong(model.setlist().songs().at(1).id);
    ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
    const ActiveDeck redDeck = model.state().activeDeck();

    std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
    EXPECT_TRUE(waitUntil([&] { return isBlue(compositeCentre(surface)); }));
    EXPECT_EQ(model.state().activeDeck(), redDeck); // the main thread has not taken it over

    model.triggerNote(61);
    EXPECT_NE(model.state().activeDeck(), redDeck);
    for (int picture = 0; picture < 5; ++picture)
        EXPECT_TRUE(isBlue(compositeCentre(surface))) << "picture " << picture;
}

// Until the new clip has its first picture, the one on screen stays: no black between the two.
TEST(StagePlaybackTest, ATriggeredClipTakesTheStageOnlyWithItsFirstPicture) {
    ColourClipShow show;
    show.model.settings().setIsCrossfadeEnabled(false);
    ShownOutput output(show);
    show.model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
    const ActiveDeck redDeck = show.model.state().activeDeck();

    show.model.triggerNote(61);
    // Blue opens on the standby deck meanwhile; the model goes on saying that red is on stage.
    EXPECT_EQ(show.model.state().activeDeck(), redDeck);
    EXPECT_EQ(show.model.state().currentSong()->note, 60);
    std::vector<int> seen;
    std::optional<std::vector<int>> otherSeen;
    EXPECT_TRUE(waitUntil([&] {
        seen = compositeCentre(output.surface());
        if (!otherSeen && !isRed(seen) && !isBlue(seen))
            otherSeen = seen;
        return isBlue(seen);
    }));
    EXPECT_FALSE(otherSeen) << "seen between the two: " << text(*otherSeen).toStdString();
}

// A song whose file cannot be played changes nothing that plays: the running clip stays on the
// stage and stays the model's current song, and the event log says why.
TEST(StagePlaybackTest, ASongWhoseFileCannotPlayLeavesTheRunningClipOnStage) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(show.clips.path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile truncated(show.clips.make(ClipMaker::Spec().seconds(2)));
    ASSERT_TRUE(truncated.resize(truncated.size() / 2));
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator(37).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString red = model.setlist().songs().at(0).url.toLocalFile();
    const QString broken[] = {
        show.clips.make(ClipMaker::Spec().soundOnly()),
        write(QStringLiteral("empty.mp4"), {}),
        truncated.fileName(),
        write(QStringLiteral("noise.mp4"), noise),
        write(QStringLiteral("playlist.mp4"), "#EXTM3U\n#EXTINF:10,\n" + red.toUtf8() + "\n"),
    };
    for (const QString& path : broken)
        model.editor().addVideoSongs(QUrl::fromLocalFile(path), 70, false);
    ShownOutput output(show);
    model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
    const Song running = *model.state().currentSong();
    const ActiveDeck runningDeck = model.state().activeDeck();

    for (qsizetype index = 2; index < model.setlist().songs().size(); ++index) {
        const Song song = model.setlist().songs().at(index);
        SCOPED_TRACE(song.url.fileName().toStdString());
        model.controller().triggerSong(song.id);
        ASSERT_TRUE(waitUntil([&] { return !model.controller().incomingSong().opening(); }));
        const LogEntry& last = model.eventLog().logHistory().first();
        EXPECT_TRUE(last.message.startsWith(QStringLiteral("Error: item failed to load – ")))
            << last.message.toStdString();
        EXPECT_TRUE(last.isError);
        waitUntil([] { return false; }, 1000);
        const auto seen = compositeCentre(output.surface());
        EXPECT_TRUE(isRed(seen)) << text(seen).toStdString();
        EXPECT_EQ(model.state().currentSong()->id, running.id);
        EXPECT_EQ(model.state().activeDeck(), runningDeck);
        EXPECT_EQ(model.setlist().songs().at(index).state, ClipState::idle);
        EXPECT_EQ(model.setlist().songs().at(0).state, ClipState::playing);
    }
}

// Auto-arm during a crossfade waits for the fade: the outgoing clip keeps its picture and sound
// to the end, and the armed clip, triggered later, starts at its start.
TEST(StagePlaybackTest, ArmingDuringACrossfadeWaitsUntilTheOutgoingDeckHasFaded) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setAutoArmNext(true);
    // Green for its first second, then yellow.
    model.editor().addVideoSongs(
        QUrl::fromLocalFile(show.clips.make(ClipMaker::Spec().size(160, 90).seconds(10).graph(
            QStringLiteral("color=c=green:size=%1:rate=%2,drawbox=color=yellow:t=fill:"
                           "enable='gte(t,1)'")))),
        62, false);
    ShownOutput output(show);
    model.triggerNote(60); // red, which arms blue
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
    ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
    const ActiveDeck redDeck = model.state().activeDeck();
    const auto& redPlayer = model.decks().player(redDeck);
    const auto redItem = redPlayer->currentItem();

    const double start = show.clock.time;
    model.triggerNote(61); // blue crossfades in over 2 s, and green is armed meanwhile
    const auto& armed = model.arming().armedMappingID();
    ASSERT_TRUE(armed && *armed == model.setlist().songs().at(2).id);
    waitUntil([] { return false; }, 500);
    show.clock.time = start + 1.0;
    const auto halfway = compositeCentre(output.surface());
    EXPECT_TRUE(halfway[0] > 50 && halfway[2] > 50)
        << "red and blue at half each: " << text(halfway).toStdString();
    EXPECT_EQ(redPlayer->currentItem(), redItem) << "the fading deck keeps its clip";
    EXPECT_TRUE(redItem->isAudioEnabled());
    EXPECT_GT(redPlayer->rate(), 0);

    // Once the fade is over and its deck paused, green waits prerolled there.
    show.clock.time = start + 2.0;
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = model.fastPath().snapshot();
        return snapshot && snapshot->songID == *armed;
    }));
    EXPECT_EQ(model.standby().prerolledStandbyDeck(), redDeck);
    waitUntil([] { return false; }, 1000);
    model.settings().setIsCrossfadeEnabled(false);
    model.triggerNote(62);
    std::vector<int> seen;
    ASSERT_TRUE(waitUntil([&] { return !isBlue(seen = compositeCentre(output.surface())); }));
    EXPECT_TRUE(seen[1] > 80 && seen[0] < 40)
        << "its first pictures, green: " << text(seen).toStdString();
}

// A note the fast path started for a song whose file went away since it was armed: the screen
// shows that song, and so does the model.
TEST(StagePlaybackTest, AFastPathStartOfASongWhoseFileWentAwayIsTakenOver) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    ShownOutput output(show);
    model.triggerNote(60);
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
    const Song blue = model.setlist().songs().at(1);
    model.arming().armSong(blue.id);
    ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
    ASSERT_TRUE(QFile::remove(blue.url.toLocalFile()));

    std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
    ASSERT_TRUE(waitUntil([&] { return isBlue(compositeCentre(output.surface())); }));
    model.triggerNote(61);

    EXPECT_EQ(model.state().currentSong()->id, blue.id);
    EXPECT_TRUE(model.state().isPlaying());
    EXPECT_EQ(model.standby().prerolledStandbyDeck(), std::nullopt);
    EXPECT_EQ(model.eventLog().logHistory().at(1).message,
              QStringLiteral("ERROR: File missing: ") + blue.displayName());
    for (int picture = 0; picture < 5; ++picture) {
        const auto seen = compositeCentre(output.surface());
        EXPECT_TRUE(isBlue(seen)) << "picture " << picture << ": " << text(seen).toStdString();
    }
}

// After a stop the stopped clip is never on the stage again: the next one comes in from black,
// whether the main thread starts it or the fast path, and also when it ends the stop's fade.
TEST(StagePlaybackTest, AfterAStopTheNextClipComesInWithoutTheStoppedOne) {
    enum class Route { mainThread, fastPath, duringTheFade };
    for (const Route route : {Route::mainThread, Route::fastPath, Route::duringTheFade}) {
        SCOPED_TRACE(int(route));
        ColourClipShow show; // crossfades over 2 s
        VideoPlayerModel& model = show.model;
        ShownOutput output(show);
        model.triggerNote(60);
        ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
        if (route == Route::fastPath) {
            model.arming().armSong(model.setlist().songs().at(1).id);
            ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
        }
        model.stopPlayback();
        if (route != Route::duringTheFade) {
            show.clock.time = show.clock.time + model.settings().stopFadeOutDuration() / 1000.0;
            ASSERT_TRUE(waitUntil([&] { return !model.state().isStopping(); }));
            ASSERT_TRUE(waitUntil([&] { return !hasRed(compositeCentre(output.surface())); }));
        }

        if (route == Route::fastPath)
            std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
        model.triggerNote(61);
        // The stage takes the decks again once the trigger is through; every picture from then on
        // is looked at.
        QCoreApplication::processEvents();
        std::vector<int> seen;
        bool isRedSeen = false;
        EXPECT_TRUE(waitUntil([&] {
            seen = compositeCentre(output.surface());
            isRedSeen = isRedSeen || hasRed(seen);
            return isBlue(seen);
        })) << text(seen).toStdString();
        EXPECT_FALSE(isRedSeen);
    }
}

// A clip whose file is cut off after its first 0.4 s (its index at the front, so it opens and
// takes the stage): its pictures play to the cut and the song ends there as its mode says,
// never frozen on its last picture with its time running on. Looping, it starts again from its
// start; once, it stops with its fade. The event log says which song broke off and why.
TEST(StagePlaybackTest, AClipCutOffAfterItTookTheStageEndsWhereItsPicturesStop) {
    struct Case {
        const char* name;
        bool isLooping;
        bool isArmed; // waits prerolled on the standby deck
    };
    for (const Case& c : {Case{"looping", true, false}, Case{"once", false, false},
                          Case{"armed, looping", true, true}}) {
        SCOPED_TRACE(c.name);
        const bool isLooping = c.isLooping;
        ColourClipShow show;
        VideoPlayerModel& model = show.model;
        model.settings().setIsCrossfadeEnabled(false);
        const QString path =
            show.clips.make(ClipMaker::Spec().size(1280, 720).seconds(20).indexFirst());
        ASSERT_TRUE(QFile::resize(path, 400000));
        model.editor().addVideoSongs(QUrl::fromLocalFile(path), 62, isLooping);
        const Song song = model.setlist().songs().last();
        ShownOutput output(show);
        if (c.isArmed) {
            model.arming().armSong(song.id);
            ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));
        }
        ASSERT_TRUE(show.play(62));
        ASSERT_TRUE(model.state().currentSong()) << "it never took the stage";
        ASSERT_EQ(model.state().currentSong()->id, song.id);

        waitUntil([] { return false; }, 1000); // past the cut
        if (isLooping) {
            const QImage first = nextComposite(output.surface());
            waitUntil([] { return false; }, 2000);
            QImage later;
            EXPECT_TRUE(waitUntil(
                [&] {
                    later = nextComposite(output.surface());
                    return !later.isNull() && later != first;
                },
                1000))
                << "the stage stays on one picture";
            EXPECT_TRUE(model.state().isPlaying());
            EXPECT_LT(model.state().currentTime(), 1.0) << "its time runs on past its pictures";
        } else {
            EXPECT_TRUE(waitUntil([&] { return !model.state().isPlaying(); })) << "it never ended";
            EXPECT_LT(model.state().currentTime(), 1.0) << "its time ran on past its pictures";
        }
        const QList<LogEntry>& log = model.eventLog().logHistory();
        EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [&](const LogEntry& entry) {
            return entry.isError && entry.message.contains(song.displayName()) &&
                   entry.message.contains(QStringLiteral("damaged or cut off"));
        })) << "newest: " << log.first().message.toStdString();
    }
}

// The armed clip waits prerolled again once the songs played meanwhile (a clip, a generator)
// have freed the standby deck it lost to them, so its note still starts it on the input thread.
TEST(StagePlaybackTest, TheArmedClipIsPrerolledAgainAfterOtherSongsTookItsDeck) {
    for (const bool isGeneratorBetween : {false, true}) {
        SCOPED_TRACE(isGeneratorBetween ? "a generator between" : "a clip between");
        ColourClipShow show;
        VideoPlayerModel& model = show.model;
        model.settings().setIsCrossfadeEnabled(false);
        if (isGeneratorBetween)
            model.editor().addGeneratorSong(GeneratorType::plasma, 62, false);
        else
            model.editor().addVideoSongs(show.clip(Qt::green), 62, false);
        ShownOutput output(show);
        const Song blue = model.setlist().songs().at(1);
        model.arming().armSong(blue.id);
        ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));

        for (const int note : {60, 62}) { // red, then the clip or generator between
            SCOPED_TRACE(note);
            ASSERT_TRUE(show.play(note));
            ASSERT_TRUE(waitUntil([&] {
                const auto seen = compositeCentre(output.surface());
                return note == 60 ? isRed(seen) : !hasRed(seen);
            }));
            ASSERT_TRUE(waitUntil([&] { return isPrerolledOnStandby(model, blue.id); }))
                << "the armed clip is not prerolled on the standby deck";
            EXPECT_EQ(model.setlist().song(blue.id)->state, ClipState::armed);
        }

        std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
        EXPECT_TRUE(waitUntil([&] { return isBlue(compositeCentre(output.surface())); }));
        model.triggerNote(61);
        EXPECT_EQ(model.state().currentSong()->id, blue.id);
        for (int picture = 0; picture < 5; ++picture)
            EXPECT_TRUE(isBlue(compositeCentre(output.surface()))) << "picture " << picture;
    }
}

// Two songs on one note, the armed clip second: the fast path starts the armed clip, and the
// main thread then plays the first song with the note (a generator), or cannot play it (a clip
// whose file is gone). Either way the switch the fast path made is settled: the stage shows what
// the model says (the generator, or red going on), and the armed clip waits prerolled again.
TEST(StagePlaybackTest, AFastPathStartIsSettledWhenTheNotePlaysAnotherSong) {
    for (const bool isGenerator : {true, false}) {
        SCOPED_TRACE(isGenerator ? "a generator" : "a clip whose file is gone");
        ColourClipShow show;
        VideoPlayerModel& model = show.model;
        model.settings().setIsCrossfadeEnabled(false);
        if (isGenerator) {
            model.editor().addGeneratorSong(GeneratorType::plasma, 61, false);
        } else {
            const QUrl gone = show.clip(Qt::green);
            model.editor().addVideoSongs(gone, 61, false);
            ASSERT_TRUE(QFile::remove(gone.toLocalFile()));
        }
        const Song first = model.setlist().songs().last();
        model.editor().moveSongs({first.id}, -1); // red, then this song, then blue
        ASSERT_EQ(model.setlist().songs().at(1).id, first.id);
        const Song blue = model.setlist().songs().at(2);
        ShownOutput output(show);
        ASSERT_TRUE(show.play(60));
        ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
        model.arming().armSong(blue.id);
        ASSERT_TRUE(waitUntil([&] { return model.fastPath().snapshot().has_value(); }));

        std::thread([&] { EXPECT_TRUE(model.firePrerolledFastPath(61)); }).join();
        ASSERT_TRUE(waitUntil([&] { return isBlue(compositeCentre(output.surface())); }));
        model.triggerNote(61);

        const auto& deckSwitch = *model.fastPath().deckSwitch();
        EXPECT_EQ(deckSwitch.settledNumber(), deckSwitch.last().number);
        EXPECT_EQ(model.fastPath().fired(), std::nullopt);
        EXPECT_EQ(model.state().currentSong()->id,
                  isGenerator ? first.id : model.setlist().songs().at(0).id);
        QCoreApplication::processEvents();
        for (int picture = 0; picture < 5; ++picture) {
            const auto seen = compositeCentre(output.surface());
            EXPECT_TRUE(isGenerator ? !isBlue(seen) && !isRed(seen) : isRed(seen))
                << "picture " << picture << ": " << text(seen).toStdString();
        }
        EXPECT_TRUE(waitUntil([&] { return isPrerolledOnStandby(model, blue.id); }))
            << "the armed clip is not prerolled again";
    }
}

// A song still opening counts as playing when its source changes: playback stops, and its old
// file never takes the stage under the row that shows the new one.
TEST(StagePlaybackTest, ASourceChangeOfASongStillOpeningKeepsItsOldFileOffTheStage) {
    ColourClipShow show;
    VideoPlayerModel& model = show.model;
    model.settings().setIsCrossfadeEnabled(false);
    ShownOutput output(show);
    ASSERT_TRUE(show.play(60));
    ASSERT_TRUE(waitUntil([&] { return isRed(compositeCentre(output.surface())); }));
    const Song blue = model.setlist().songs().at(1);
    const QUrl green = show.clip(Qt::green);

    model.triggerNote(61);
    ASSERT_TRUE(model.controller().incomingSong().opening());
    model.editor().changeSongSource(blue.id, {SongSourceChange::Video{green}});

    EXPECT_FALSE(model.controller().incomingSong().opening());
    EXPECT_TRUE(model.state().isStopping());
    bool isBlueSeen = false;
    waitUntil(
        [&] {
            isBlueSeen = isBlueSeen || isBlue(compositeCentre(output.surface()));
            return false;
        },
        1000);
    EXPECT_FALSE(isBlueSeen);
    EXPECT_FALSE(model.state().currentSong() && model.state().currentSong()->id == blue.id);
    EXPECT_EQ(model.setlist().song(blue.id)->url, green);
    EXPECT_EQ(model.setlist().song(blue.id)->state, ClipState::idle);
}
