#pragma once

#include <memory>

class AudioReactiveEngine;
class EffectManager;
class MidiManager;
class OscTriggerSource;
class OutputControl;
class SyphonOutputManager;
class VideoPlayerModel;

// The managers the remote control reads and drives, none owned; each may be absent.
struct RemoteLinks {
    VideoPlayerModel* videoModel = nullptr;
    OutputControl* output = nullptr;
    std::shared_ptr<EffectManager> effectManager;
    SyphonOutputManager* syphonManager = nullptr;
    MidiManager* midiManager = nullptr;
    OscTriggerSource* oscSource = nullptr;
    AudioReactiveEngine* audioReactiveEngine = nullptr;
};
