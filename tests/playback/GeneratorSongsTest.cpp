#include "PlaybackFixture.h"

#include "audio/AudioLevelSource.h"
#include "render/VideoTextureSource.h"
#include "sources/CustomShaderManager.h"
#include "sources/GenerativeTextureSource.h"
#include "sources/ISFShaderManager.h"
#include "sources/ISFTextureSource.h"
#include "support/LogCapture.h"
#include "support/OffscreenGl.h"
#include "support/TestFiles.h"
#include "triggers/MidiEffectEngine.h"

#include <QDir>

namespace {

// Levels that the test sets; each read notes whether this tick's MIDI effects
// were applied.
class RecordingLevels final : public AudioLevelSource {
public:
    explicit RecordingLevels(EffectManager& effects) : effects_(effects) {}
    AudioBandLevels levels() const override {
        wereMidiEffectsApplied.push_back(effects_.midiOverlay() != MidiEffectOverlay::zero());
        return current;
    }
    AudioBandLevels current;
    mutable std::vector<bool> wereMidiEffectsApplied;

private:
    EffectManager& effects_;
};

Choreography colorWashFrom(double start) {
    ChoreographyEvent event;
    event.effectID = QStringLiteral("colorWash");
    event.startTime = start;
    event.duration = 10;
    Choreography choreography;
    choreography.events = {event};
    return choreography;
}

} // namespace

class GeneratorSongsTest : public PlaybackFixture {
protected:
    Song addGenerator(int note, std::optional<GeneratorType> type,
                      std::optional<QString> customKernel = {},
                      std::optional<QString> isfShader = {},
                      const QString& name = QStringLiteral("Generated")) {
        Song song;
        song.note = note;
        song.name = name;
        song.generatorType = type;
        song.customGeneratorKernelName = customKernel;
        song.isfShaderName = isfShader;
        QList<Song> songs = model().setlist().songs();
        songs.append(song);
        model().setlist().setSongs(songs);
        return song;
    }
    std::shared_ptr<GenerativeTextureSource> activeGenerator() {
        return std::dynamic_pointer_cast<GenerativeTextureSource>(
            model().state().activeDeck() == ActiveDeck::A
                ? model().decks().textureSource(ActiveDeck::A)
                : model().decks().textureSource(ActiveDeck::B));
    }
};

TEST_F(GeneratorSongsTest, TheSourceFollowsTheSongsGeneratorFields) {
    struct Case {
        const char* what;
        std::optional<GeneratorType> type;
        std::optional<QString> customKernel;
        std::optional<QString> isfShader;
        std::optional<QString> kernel; // none: no source, the play ends
        bool needsPreviousFrame;
    };
    const Case cases[] = {
        {"built-in", GeneratorType::plasma, {}, {}, "plasma", false},
        {"built-in with feedback", GeneratorType::feedbackLoop, {}, {}, "feedbackLoop", true},
        {"custom kernel, no custom shader manager", {}, "myKernel", {}, "myKernel", false},
        {"ISF without a scene, with a generator type",
         GeneratorType::voronoi,
         {},
         "Tunnel",
         "voronoi",
         false},
        {"ISF without a scene and without a kernel", {}, {}, "Tunnel", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().controller().resetPlayers();
        model().setlist().setSongs({});
        addGenerator(5, c.type, c.customKernel, c.isfShader);
        const ActiveDeck before = model().state().activeDeck();
        model().triggerNote(5);
        if (!c.kernel) {
            EXPECT_EQ(model().state().activeDeck(), before);
            EXPECT_FALSE(model().state().isPlaying());
            continue;
        }
        const auto source = activeGenerator();
        ASSERT_TRUE(source);
        EXPECT_EQ(source->kernelName(), *c.kernel);
        EXPECT_EQ(source->needsPreviousFrame(), c.needsPreviousFrame);
    }
}

TEST_F(GeneratorSongsTest, AGeneratorPlaysOnTheStandbyDeckAndAResetBringsVideoSourcesBack) {
    model().settings().setIsCrossfadeEnabled(true);
    addGenerator(5, GeneratorType::plasma);
    model().triggerNote(5);

    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    EXPECT_EQ(model().state().opacityB(), 1.0);
    EXPECT_EQ(model().state().drawnDeckOpacity(ActiveDeck::B, clock.time),
              1.0); // the first play: a cut
    EXPECT_EQ(logMessages().last(), QStringLiteral("Play: Plasma (Generator)"));
    EXPECT_EQ(model().state().currentTime(), 0.0);
    EXPECT_TRUE(model().playbackClock().isRunning());
    EXPECT_TRUE(activeGenerator());

    model().controller().resetPlayers();
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoTextureSource>(
        model().decks().textureSource(ActiveDeck::A)));
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoTextureSource>(
        model().decks().textureSource(ActiveDeck::B)));
}

// A generator started while the clip before still fades out on its deck takes that deck: the
// clip stops there rather than go on being heard under the generator.
TEST_F(GeneratorSongsTest, AGeneratorOnAFadingClipsDeckStopsThatClip) {
    model().settings().setIsCrossfadeEnabled(true);
    model().settings().setCrossfadeDuration(2000);
    addClip(60);
    addClip(61);
    addGenerator(5, GeneratorType::plasma);
    ASSERT_TRUE(play(60)); // deck B
    ASSERT_TRUE(waitForPlaying(ActiveDeck::B));
    ASSERT_TRUE(play(61)); // deck A, while deck B fades out
    ASSERT_GT(model().decks().playerB()->rate(), 0);

    model().triggerNote(5);
    EXPECT_EQ(model().state().activeDeck(), ActiveDeck::B);
    EXPECT_EQ(model().decks().playerB()->rate(), 0);
}

TEST_F(GeneratorSongsTest, EachTickFeedsTheChoreographyThenTheMidiEffectsThenTheLevels) {
    MidiEffectEngine midiEffects{defaults, clock, model().eventLog()};
    midiEffects.setEffectManager(&effects);
    links.midiEffectEngine = &midiEffects;
    RecordingLevels levels(effects);
    levels.current = {0.5f, 0.25f, 0.125f, 0.75f};
    links.audioReactiveEngine = &levels;
    Song song = addGenerator(5, GeneratorType::plasma);
    song.choreography = colorWashFrom(5);
    setSong(song);

    model().triggerNote(5);
    std::optional<bool> wereMidiEffectsAppliedWhenTheChoreographyWrote;
    QObject::connect(&effects.effect<ColorWashEffect>(), &VideoEffect::willChange, [&] {
        if (!wereMidiEffectsAppliedWhenTheChoreographyWrote)
            wereMidiEffectsAppliedWhenTheChoreographyWrote =
                effects.midiOverlay() != MidiEffectOverlay::zero();
    });

    clock.time = clock.time + 4.9; // the generator's time: before the event
    model().playbackClock().tick();
    EXPECT_FALSE(effects.effect<ColorWashEffect>().isOn());
    clock.time = clock.time + 0.2;
    midiEffects.firePreset(midiEffects.presets().first(), 127);
    effects.setMidiOverlay(MidiEffectOverlay::zero());
    model().playbackClock().tick();
    EXPECT_TRUE(effects.effect<ColorWashEffect>().isOn());
    EXPECT_EQ(wereMidiEffectsAppliedWhenTheChoreographyWrote, false);
    EXPECT_EQ(levels.wereMidiEffectsApplied, (std::vector<bool>{false, true}));
    EXPECT_EQ(activeGenerator()->audioLevels(), levels.current);
}

// A custom kernel of a built-in generator's name takes that generator's place with its own
// program and flag; one that did not compile draws nothing rather than the built-in picture.
TEST_F(GeneratorSongsTest, AListedCustomKernelReplacesTheBuiltInOfItsNameEvenWhenBroken) {
    const QDir folder(CustomShaderManager::defaultGeneratorsDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    TestFiles::write(folder.filePath("plasma.comp"), R"(void generator_plasma(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), imageLoad(previousFrame, ivec2(gid)));
})");
    TestFiles::write(folder.filePath("plasma.json"), R"({"needsPreviousFrame": true})");
    TestFiles::write(folder.filePath("spiral.comp"), "void generator_spiral(uvec2 gid) { oops }");
    CustomShaderManager custom;
    ASSERT_TRUE(waitUntil([&] { return !custom.isCompiling(); }));
    links.customShaderManager = &custom;
    OffscreenGl gl;
    ASSERT_TRUE(gl.isValid());

    addGenerator(5, GeneratorType::plasma);
    model().triggerNote(5);
    const auto plasma = activeGenerator();
    ASSERT_TRUE(plasma);
    EXPECT_TRUE(plasma->needsPreviousFrame());
    plasma->setup(gl.gl());
    EXPECT_TRUE(plasma->isReady());

    addGenerator(6, GeneratorType::spiral);
    LogCapture log;
    model().triggerNote(6);
    const auto spiral = activeGenerator();
    ASSERT_TRUE(spiral);
    spiral->setup(gl.gl());
    EXPECT_FALSE(spiral->isReady());
    EXPECT_FALSE(spiral->frame(0, QSizeF(16, 16)));
    EXPECT_EQ(log.count("Custom kernel 'generator_spiral' did not compile"), 1);
}

// An ISF song plays its shader when the library lists it and it compiled. A shader that did not
// compile does not play, and the event log says why; one the library does not list leaves the
// song's generator to play, or is told as not found. A song that cannot play leaves the running
// one as it is. The event log names what plays or fails: the song by its name (its shader's when
// the name is empty), or the generator that plays in the shader's place.
TEST_F(GeneratorSongsTest, AnISFSongPlaysItsShaderOrItsGeneratorOrSaysWhyNot) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    TestFiles::write(folder.filePath("Glow.fs"), "/*{}*/\nvoid main() { gl_FragColor = vec4(1); }");
    TestFiles::write(folder.filePath("Broken.fs"), "/*{}*/\nvoid main() { oops }");
    ISFShaderManager isf;
    isf.initialize();
    ASSERT_TRUE(waitUntil([&] { return !isf.isScanning(); }));
    links.isfShaderManager = &isf;

    struct Case {
        const char* shader;
        std::optional<GeneratorType> type;
        const char* name;
        const char* plays;   // the shader or the kernel; none: the song before plays on
        const char* logLine; // the start of the event log's newest line
    };
    const Case cases[] = {
        {"Glow", GeneratorType::voronoi, "Opening", "Glow", "Play: Opening (Generator)"},
        {"Glow", GeneratorType::voronoi, "", "Glow", "Play: Glow (Generator)"},
        {"Broken.fs", GeneratorType::voronoi, "Opening", nullptr,
         "ERROR: Cannot play Opening – Shader compilation failed: Shader \"Broken.fs\" failed to "
         "compile: 0:2("},
        {"Gone", GeneratorType::voronoi, "Opening", "voronoi", "Play: Voronoi (Generator)"},
        {"Gone", {}, "Opening", nullptr, "ERROR: Cannot play Opening – ISF shader not found: Gone"},
    };
    int note = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        const auto before = model().decks().textureSource(model().state().activeDeck());
        addGenerator(++note, c.type, {}, c.shader, c.name);
        const qsizetype lines = model().eventLog().logHistory().size();
        model().triggerNote(note);
        // A shader's program is loaded on its first play, before the song starts.
        ASSERT_TRUE(waitUntil([&] { return model().eventLog().logHistory().size() > lines; }));
        const auto active = model().decks().textureSource(model().state().activeDeck());
        EXPECT_TRUE(logMessages().last().startsWith(c.logLine))
            << logMessages().last().toStdString();
        EXPECT_EQ(lastEntryIsError(), !c.plays);
        if (!c.plays) {
            EXPECT_EQ(active, before);
        } else if (const auto shader = std::dynamic_pointer_cast<ISFTextureSource>(active)) {
            EXPECT_EQ(shader->shaderName(), c.plays);
        } else {
            ASSERT_TRUE(activeGenerator());
            EXPECT_EQ(activeGenerator()->kernelName(), c.plays);
        }
    }
}

// A song waits for its shader's program on its first play; a later play or a stop meanwhile goes
// before it, and it does not start when the program is there.
TEST_F(GeneratorSongsTest, ASongWaitingForItsShaderGivesWayToALaterPlayOrAStop) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    for (const char* name : {"Glow.fs", "Haze.fs"})
        TestFiles::write(folder.filePath(name), "/*{}*/\nvoid main() { gl_FragColor = vec4(1); }");
    ISFShaderManager isf;
    isf.initialize();
    ASSERT_TRUE(waitUntil([&] { return !isf.isScanning(); }));
    links.isfShaderManager = &isf;
    QStringList finished;
    QObject::connect(&isf, &ISFShaderManager::sceneFinished,
                     [&finished](const QString& file) { finished << file; });
    addGenerator(5, {}, {}, "Glow.fs");
    addGenerator(6, {}, {}, "Haze.fs");
    addGenerator(7, GeneratorType::plasma);

    model().triggerNote(5);
    EXPECT_FALSE(model().state().isPlaying()) << "it waits for its program";
    model().triggerNote(7);
    ASSERT_TRUE(waitUntil([&] { return finished.contains("Glow.fs"); }));
    ASSERT_TRUE(activeGenerator());
    EXPECT_EQ(activeGenerator()->kernelName(), "plasma");

    model().triggerNote(6);
    model().stopPlayback();
    ASSERT_TRUE(waitUntil([&] { return finished.contains("Haze.fs"); }));
    EXPECT_NE(logMessages().last(), "Play: Generated (Generator)");
    EXPECT_FALSE(std::dynamic_pointer_cast<ISFTextureSource>(
        model().decks().textureSource(model().state().activeDeck())));
}

// The end of the clip on screen stops what the clip played: a song waiting for its shader
// meanwhile still plays once its program is there.
TEST_F(GeneratorSongsTest, ASongWaitingForItsShaderPlaysAfterTheClipOnScreenEnds) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    TestFiles::write(folder.filePath("Glow.fs"), "/*{}*/\nvoid main() { gl_FragColor = vec4(1); }");
    ISFShaderManager isf;
    isf.initialize();
    ASSERT_TRUE(waitUntil([&] { return !isf.isScanning(); }));
    links.isfShaderManager = &isf;
    const Song clip = addClip(60);
    const Song shader = addGenerator(5, {}, {}, "Glow.fs");
    ASSERT_TRUE(play(60));
    MediaPlayer& player = *model().decks().player(model().state().activeDeck());

    model().triggerNote(5);
    ASSERT_EQ(model().state().currentSong()->id, clip.id) << "it waits for its program";
    Q_EMIT player.itemDidPlayToEnd(player.currentItem().get());
    EXPECT_TRUE(model().state().isStopping());

    ASSERT_TRUE(waitUntil([&] {
        return model().state().currentSong() && model().state().currentSong()->id == shader.id;
    }));
    EXPECT_TRUE(model().state().isPlaying());
    EXPECT_FALSE(model().state().isStopping());
    EXPECT_TRUE(std::dynamic_pointer_cast<ISFTextureSource>(
        model().decks().textureSource(model().state().activeDeck())));
}
