#pragma once

#include "settings-ui/OptimizedStorageServices.h"

#include <QScrollArea>

class AudioInputSection;
class AudioReactiveEngine;
class AudioRoutingSection;
class FileDialogs;
class FrameShareSection;
class MidiConfigurationSection;
class MidiManager;
class OscInputSection;
class OscTriggerSource;
class OutputDisplaySection;
class OutputWindowManager;
class PlaybackBehaviorSection;
class SyphonOutputManager;
class VideoOptimizationSection;
class VideoPlayerModel;

// The "General" tab: the cards of the outputs, inputs and playback, in the order a performer
// sets up a venue. Each time it is shown it lists the sound outputs and inputs again.
class GeneralSettingsTab : public QScrollArea {
    Q_OBJECT

public:
    struct Managers {
        VideoPlayerModel& videoModel;
        MidiManager& midiManager;
        OutputWindowManager& windowManager;
        SyphonOutputManager& syphonManager;
        OscTriggerSource& oscTriggerSource;
        AudioReactiveEngine& audioReactiveEngine;
    };

    // The dialogs ask where the audio mappings are exported to and imported from; `storage` is
    // what the optimised copies' rows ask of the desktop.
    GeneralSettingsTab(Managers managers, FileDialogs& dialogs, OptimizedStorageServices storage,
                       QWidget* parent = nullptr);

    OutputDisplaySection* outputDisplay() const { return outputDisplay_; }
    FrameShareSection* frameShare() const { return frameShare_; }
    AudioRoutingSection* audioRouting() const { return audioRouting_; }
    AudioInputSection* audioInput() const { return audioInput_; }
    MidiConfigurationSection* midiConfiguration() const { return midi_; }
    OscInputSection* oscInput() const { return osc_; }
    PlaybackBehaviorSection* playbackBehavior() const { return playback_; }
    VideoOptimizationSection* videoOptimization() const { return optimization_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    VideoPlayerModel& videoModel_;
    AudioReactiveEngine& audioReactiveEngine_;
    OutputDisplaySection* outputDisplay_;
    FrameShareSection* frameShare_;
    AudioRoutingSection* audioRouting_;
    AudioInputSection* audioInput_;
    MidiConfigurationSection* midi_;
    OscInputSection* osc_;
    PlaybackBehaviorSection* playback_;
    VideoOptimizationSection* optimization_;
};
