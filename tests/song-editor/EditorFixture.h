#pragma once

#include "playback/Song.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "support/ChoreographyBuilders.h"
#include "support/FakeAudioSink.h"
#include "support/TemporaryDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// What the song editor's model needs around it: a settings store, the application's effects and
// the video player model it saves into, with fake sound outputs.
class EditorFixture : public ::testing::Test {
protected:
    TemporaryDefaults defaults;
    FakeAudioSink::Record sounds;
    EffectManager effects{defaults.store};
    // The managers the video player model works with; none unless a test names one.
    PlaybackLinks links;
    VideoPlayerModel videoModel{defaults.store, silentPlatform(sounds),
                                VideoPlayerModel::Shared{.links = &links}};

    static VideoPlayerModel::Platform silentPlatform(FakeAudioSink::Record& sounds) {
        VideoPlayerModel::Platform platform;
        platform.audioSinks = FakeAudioSink::factory(sounds);
        return platform;
    }

    // A built-in generator song: no media to read, a 60 s timeline.
    static Song generatorSong(std::optional<Choreography> choreography = std::nullopt) {
        Song song;
        song.name = QStringLiteral("Plasma Song");
        song.note = 60;
        song.generatorType = GeneratorType::plasma;
        song.choreography = std::move(choreography);
        return song;
    }

    std::unique_ptr<SongEditorViewModel> open(const Song& song, bool opensOnChoreographyTab = true,
                                              QList<MidiEffectPreset> presets = {}) {
        return std::make_unique<SongEditorViewModel>(
            song,
            SongEditorViewModel::Context{&videoModel, &effects, std::move(presets), &defaults.store,
                                         FakeAudioSink::factory(sounds)},
            opensOnChoreographyTab);
    }
    std::unique_ptr<SongEditorViewModel> openGenerator() { return open(generatorSong()); }
};

// An event of the effect, 2 s from the start unless said otherwise.
inline ChoreographyEvent makeEvent(const QString& effectID, double start = 0, double duration = 2,
                                   QList<ParameterCurve> curves = {}) {
    return ChoreographyBuilders::event(effectID, start, duration, std::move(curves));
}

// A curve's keyframes as (position, value) pairs, for comparing.
inline std::vector<std::pair<double, float>> points(const QList<Keyframe>& keyframes) {
    std::vector<std::pair<double, float>> result;
    for (const Keyframe& keyframe : keyframes)
        result.emplace_back(keyframe.position, keyframe.value);
    return result;
}

inline Choreography choreographyOf(QList<ChoreographyEvent> events) {
    return ChoreographyBuilders::choreography(std::move(events));
}

// An empty choreography with a tempo.
inline Choreography tempo(std::optional<double> bpm, int beatsPerBar = 4) {
    Choreography choreography;
    choreography.bpm = bpm;
    choreography.beatsPerBar = beatsPerBar;
    return choreography;
}
