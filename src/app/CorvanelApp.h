#pragma once

#include "app/BareKeyShortcutGuard.h"
#include "app/ContentView.h"
#include "app/CorvanelAppDelegate.h"
#include "app/MainWindow.h"
#include "app/MenuCommands.h"
#include "output/OutputLinks.h"
#include "platform/NotificationCenter.h"
#include "playback/PlaybackLinks.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AudioInputCapture;
class AudioReactiveEngine;
class ChoreographyEngine;
class CustomShaderManager;
class EffectManager;
class EventLog;
class HealthServer;
class ISFShaderManager;
class LatencyMeasurementView;
class MidiEffectEngine;
class MidiManager;
class MidiTriggerSource;
class OscTriggerSource;
class OverlayManager;
class OutputWindowManager;
class PlaybackRemoteControl;
class ProjectBundleManager;
class OptimizeOnImport;
class SyphonOutputManager;
class VideoTranscoder;
class VideoPlayerModel;
class SettingsWindow;
class SleepManager;
class SongEditorWindowManager;
class TriggerRouter;
class UserDefaults;

// The root of the process. It creates every long-lived manager once, in a fixed order, and
// keeps them until the process ends. The event log comes first; each manager is given at its
// creation the event log and what it needs of the managers made before it. What a manager needs
// of managers made after it is linked as soon as all exist, still inside the constructor, so
// nothing else ever meets a manager that is not linked yet. When the main window's content first
// appears, the inputs open (startUpWiring): MIDI and OSC triggers are routed from then on and the
// remote-control server listens. It makes the menu commands and the main window (again after the
// main window was closed), whose views are given the linked managers when they are made. It holds
// no logic of its own beyond creating, composing and linking. Every manager that keeps settings is
// given the one settings store the application was started with.
class CorvanelApp : public QObject {
    Q_OBJECT

public:
    explicit CorvanelApp(UserDefaults& store, QObject* parent = nullptr);
    ~CorvanelApp() override;

    // Shows the main window, making a new one when there is none, and brings it forward.
    void showMainWindow();
    // Takes the window shown while the application started (its boot splash alone) as the main
    // window: showMainWindow() then puts the content into it.
    void adoptStartingWindow(MainWindow* window);
    // The program was launched again.
    void handleSecondLaunch();

    // Opens the settings window, or brings it forward when it is open.
    void showSettingsWindow();
    // The settings window once it was opened, else null.
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }

    // The main window while it is open, else null.
    MainWindow* mainWindow() const { return mainWindow_; }
    // Where the commands' questions, sheets, panels and file dialogs open: over the main window,
    // whichever window is active (the output window never hosts one).
    DialogHost dialogHost() const;
    MenuCommands& commands() { return *commands_; }
    // What every main window's content is made with.
    ContentView::Managers contentManagers();
    // The inputs are open: the first main window's content has appeared.
    bool hasRunWiring() const { return hasRunWiring_; }
    // "ShowLatencyMeasurement" arrived and the latency sheet has not been closed since.
    bool showLatencyMeasurement() const { return showLatencyMeasurement_; }
    LatencyMeasurementView* latencySheet() const;

    OverlayManager& overlayManager() { return *overlayManager_; }
    SleepManager& sleepManager() { return *sleepManager_; }
    MidiManager& midiManager() { return *midiManager_; }
    VideoPlayerModel& videoModel() { return *videoModel_; }
    OutputWindowManager& windowManager() { return *windowManager_; }
    EffectManager& effectManager() { return *effectManager_; }
    ChoreographyEngine& choreographyEngine() { return *choreographyEngine_; }
    SongEditorWindowManager& songEditorManager() { return *songEditorManager_; }
    AudioReactiveEngine& audioReactiveEngine() { return *audioReactiveEngine_; }
    SyphonOutputManager& syphonManager() { return *syphonManager_; }
    MidiEffectEngine& midiEffectEngine() { return *midiEffectEngine_; }
    TriggerRouter& triggerRouter() { return *triggerRouter_; }
    CustomShaderManager& customShaderManager() { return *customShaderManager_; }
    VideoTranscoder& videoTranscoder() { return *videoTranscoder_; }
    OscTriggerSource& oscTriggerSource() { return *oscTriggerSource_; }
    // What the remote-control server drives, and the server.
    PlaybackRemoteControl& remoteControl() { return *remoteControl_; }
    HealthServer& healthServer() { return *healthServer_; }
    ProjectBundleManager& bundleManager() { return *bundleManager_; }
    ISFShaderManager& isfShaderManager() { return *isfShaderManager_; }
    // Made when the inputs open, over the MIDI manager; null before.
    MidiTriggerSource* midiTriggerSource() const { return midiTriggerSource_.get(); }

private:
    void createManagers();
    template <class Manager, class... Arguments>
    void create(std::shared_ptr<Manager>& slot, Arguments&&... arguments);
    void linkManagers();
    void startUpWiring();
    void contentAppeared();
    void initializeGpuLibraryAfterContentShown();
    // Presents the latency sheet over the main window while it is asked for.
    void presentLatencySheet();
    // What the main window does when the output goes off or loses its display.
    void outputDidChange();
    void outputWasLost();

    UserDefaults& store_;
    // The performer's event log, made before every manager: the settings store and the managers
    // that tell the performer something write to it.
    std::shared_ptr<EventLog> eventLog_;
    // The links the video player model and the output window manager were built with, completed
    // once the managers they name exist.
    PlaybackLinks playbackLinks_;
    OutputLinks outputLinks_;
    // The managers, in the order of their creation (they are destroyed in reverse). Render
    // threads may hold some of them for a moment; the last release is on the main thread.
    std::shared_ptr<OverlayManager> overlayManager_;
    std::shared_ptr<SleepManager> sleepManager_;
    std::shared_ptr<MidiManager> midiManager_;
    std::shared_ptr<VideoPlayerModel> videoModel_;
    std::shared_ptr<OutputWindowManager> windowManager_;
    std::shared_ptr<EffectManager> effectManager_;
    std::shared_ptr<ChoreographyEngine> choreographyEngine_;
    std::shared_ptr<SongEditorWindowManager> songEditorManager_;
    // The live sound input, and the engine that listens to it.
    std::unique_ptr<AudioInputCapture> audioCapture_;
    std::shared_ptr<AudioReactiveEngine> audioReactiveEngine_;
    std::shared_ptr<SyphonOutputManager> syphonManager_;
    std::shared_ptr<MidiEffectEngine> midiEffectEngine_;
    std::shared_ptr<TriggerRouter> triggerRouter_;
    std::shared_ptr<CustomShaderManager> customShaderManager_;
    // Makes the optimised copies of the setlist's videos, and queues those of the videos the
    // setlist takes in.
    std::shared_ptr<VideoTranscoder> videoTranscoder_;
    std::unique_ptr<OptimizeOnImport> optimizeOnImport_;
    std::shared_ptr<OscTriggerSource> oscTriggerSource_;
    // What the remote control drives; then the server that offers it.
    std::unique_ptr<PlaybackRemoteControl> remoteControl_;
    std::shared_ptr<HealthServer> healthServer_;
    // Exports and imports whole shows as bundles.
    std::shared_ptr<ProjectBundleManager> bundleManager_;
    std::shared_ptr<ISFShaderManager> isfShaderManager_;
    // Made when the inputs open, over the MIDI manager.
    std::unique_ptr<MidiTriggerSource> midiTriggerSource_;

    bool hasRunWiring_ = false;
    bool showLatencyMeasurement_ = false;
    bool wasOutputVisible_ = false;
    QPointer<LatencyMeasurementView> latencySheet_;
    NotificationCenter::Observer latencyObserver_;
    CorvanelAppDelegate delegate_;
    BareKeyShortcutGuard bareKeyGuard_;
    std::unique_ptr<MenuCommands> commands_;
    QPointer<MainWindow> mainWindow_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    NotificationCenter::Observer showMainWindowObserver_;
};
