/*
 * Stacks the settings cards in one scrolling column and gives each the manager or model part it
 * works on. Several cards share the video model and take its audio, settings, setlist or optimised
 * copies. The tab itself keeps just the references it needs to refresh device lists when it is
 * shown, and afterwards the cards work with their managers directly.
 */
#include "settings-ui/GeneralSettingsTab.h"

#include "audio/AudioReactiveEngine.h"
#include "playback/VideoPlayerModel.h"
#include "settings-ui/AudioInputSection.h"
#include "settings-ui/AudioRoutingSection.h"
#include "settings-ui/FrameShareSection.h"
#include "settings-ui/MidiConfigurationSection.h"
#include "settings-ui/OscInputSection.h"
#include "settings-ui/OutputDisplaySection.h"
#include "settings-ui/PlaybackBehaviorSection.h"
#include "settings-ui/SettingsLayout.h"
#include "settings-ui/VideoOptimizationSection.h"

#include <QVBoxLayout>

GeneralSettingsTab::GeneralSettingsTab(Managers managers, FileDialogs& dialogs,
                                       OptimizedStorageServices storage, QWidget* parent)
    : QScrollArea(parent), videoModel_(managers.videoModel),
      audioReactiveEngine_(managers.audioReactiveEngine),
      outputDisplay_(new OutputDisplaySection(managers.windowManager)),
      frameShare_(new FrameShareSection(managers.syphonManager)),
      audioRouting_(new AudioRoutingSection(managers.videoModel.audio())),
      audioInput_(new AudioInputSection(managers.audioReactiveEngine, dialogs)),
      midi_(new MidiConfigurationSection(managers.midiManager, managers.videoModel.settings(),
                                         managers.videoModel.setlist())),
      osc_(new OscInputSection(managers.oscTriggerSource)),
      playback_(new PlaybackBehaviorSection(managers.videoModel.settings())),
      optimization_(new VideoOptimizationSection(managers.videoModel.settings(),
                                                 managers.videoModel.optimizedCopies(),
                                                 std::move(storage))) {
    QVBoxLayout* column = SettingsLayout::scrollingColumn(this, 14);
    // The order of this list is the order on screen, from the top down. The element type is
    // written out because the cards are pointers to different classes, from which no common type
    // could be deduced.
    for (QWidget* card :
         std::initializer_list<QWidget*>{outputDisplay_, frameShare_, audioRouting_, audioInput_,
                                         midi_, osc_, playback_, optimization_})
        column->addWidget(card);
}

// Devices can come and go while the tab is hidden, so the lists are refreshed at each show event
// and not just once in the constructor.
void GeneralSettingsTab::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    videoModel_.audio().refreshAudioOutputDevices();
    audioReactiveEngine_.refreshInputDevices();
    optimization_->refreshStorage();
}
