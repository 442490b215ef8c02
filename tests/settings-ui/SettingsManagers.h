#pragma once

#include "audio/AudioReactiveEngine.h"
#include "output-ui/OutputWindowManager.h"
#include "output/FakeDisplayList.h"
#include "output/SyphonOutputManager.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "settings-ui/GeneralSettingsTab.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "support/FakeAudioInputCapture.h"
#include "support/FakeAudioOutputDeviceList.h"
#include "support/ScriptedFileDialogs.h"
#include "triggers/MidiManager.h"
#include "triggers/OscTriggerSource.h"

#include <memory>

// The managers the settings window shows, over a settings file that outlives them, so that a
// test can make them again as a restart of the program would. Two displays, two sound outputs
// besides the default and three sound inputs (of four, two and one channels) are connected.
struct SettingsManagers {
    explicit SettingsManagers(const QString& settingsFile, int displayCount = 2)
        : defaults(settingsFile), audioDevices(makeAudioDevices()), audioInputs(makeAudioInputs()),
          videoModel(defaults, VideoPlayerModel::Platform{&HostClock::shared(), {}, audioDevices}),
          windowManager(defaults, videoModel, noOutputLinks(), makeDisplays(displayCount)) {}

    GeneralSettingsTab::Managers general() {
        return {videoModel,    midiManager,      windowManager,
                syphonManager, oscTriggerSource, audioReactiveEngine};
    }
    // The optimised copies' rows answered from the test: the folder panel from `dialogs`, the
    // clear question from `isClearConfirmed`; the folders shown are recorded.
    OptimizedStorageServices storage() {
        return {dialogs,
                [this] {
                    ++clearQuestions;
                    return isClearConfirmed;
                },
                [this](const QString& folder) { shownFolders << folder; }};
    }
    FakeDisplayList& displays() {
        return static_cast<FakeDisplayList&>(windowManager.displayList());
    }

    UserDefaults defaults;
    std::shared_ptr<FakeAudioOutputDeviceList> audioDevices;
    std::unique_ptr<FakeAudioInputCapture> audioInputs;
    VideoPlayerModel videoModel;
    MidiManager midiManager{defaults};
    OutputWindowManager windowManager;
    SyphonOutputManager syphonManager{defaults, videoModel.eventLog()};
    OscTriggerSource oscTriggerSource{defaults, videoModel.eventLog()};
    CustomShaderManager customShaders;
    ISFShaderManager isfShaders;
    AudioReactiveEngine audioReactiveEngine{defaults, *audioInputs};
    ScriptedFileDialogs dialogs;
    bool isClearConfirmed = true;
    int clearQuestions = 0;
    QStringList shownFolders;

private:
    static std::shared_ptr<FakeAudioOutputDeviceList> makeAudioDevices() {
        auto list = std::make_shared<FakeAudioOutputDeviceList>();
        list->list = {{QStringLiteral("speakers"), QStringLiteral("Speakers"), 2},
                      {QStringLiteral("hdmi"), QStringLiteral("HDMI Audio"), 2}};
        return list;
    }
    static std::unique_ptr<FakeAudioInputCapture> makeAudioInputs() {
        auto capture = std::make_unique<FakeAudioInputCapture>();
        capture->inputs = {{QStringLiteral("interface"), QStringLiteral("Interface"), 4},
                           {QStringLiteral("mixer"), QStringLiteral("Mixer"), 2},
                           {QStringLiteral("mic"), QStringLiteral("Microphone"), 1}};
        return capture;
    }
    static std::unique_ptr<DisplayList> makeDisplays(int count) {
        return std::make_unique<FakeDisplayList>(count);
    }
};
