#pragma once

#include <QPointer>

#include <memory>

class AudioLevelSource;
class AudioMappingList;
class ChoreographyEngine;
class CustomShaderManager;
class ISFShaderManager;
class EffectManager;
class MidiEffectEngine;
class OverlayManager;
class TriggerRouter;

// The managers playback works with. The video player model is built with the record, which its
// owner keeps: the application makes the model before most of these managers and completes the
// record as soon as all exist, before anything else runs. Each may be missing (in tests); the
// parts that use one check for it.
struct PlaybackLinks {
    QPointer<EffectManager> effectManager{};
    // The one link that keeps its manager alive.
    std::shared_ptr<ChoreographyEngine> choreographyEngine{};
    QPointer<MidiEffectEngine> midiEffectEngine{};
    AudioLevelSource* audioReactiveEngine = nullptr;
    // The audio mappings that a project carries.
    AudioMappingList* audioMappings = nullptr;
    // The router whose MIDI learn the fast path gives way to.
    QPointer<TriggerRouter> triggerRouter{};
    // The performer's own generator kernels, by kernel name.
    QPointer<CustomShaderManager> customShaderManager{};
    // The ISF shader library, by shader name.
    QPointer<ISFShaderManager> isfShaderManager{};
    // The overlays of every view of the decks: the camera that choreographies keep running and
    // the audio levels of the particles go here.
    std::shared_ptr<OverlayManager> overlayManager{};
};

// A record that names no manager.
inline const PlaybackLinks& noPlaybackLinks() {
    static const PlaybackLinks none;
    return none;
}
