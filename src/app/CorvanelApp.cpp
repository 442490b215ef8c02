#include "app/CorvanelApp.h"

#include "app/AppIcon.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/OutputLostAlert.h"
#include "app/SleepManager.h"
#include "audio/AudioReactiveEngine.h"
#include "editor/SongEditorWindowManager.h"
#include "output/LatencyMeasurementView.h"
#include "output/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "panels/MainToolbar.h"
#include "platform/HostClock.h"
#include "platform/Log.h"
#include "platform/MainThreadDeleter.h"
#include "platform/NotificationNames.h"
#include "platform/QtAudioInputCapture.h"
#include "platform/QtCameraBackend.h"
#include "platform/QtFileDialogs.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "render/PlayerStackView.h"
#include "render/PlayerSurface.h"
#include "render/SharedRenderObjects.h"
#include "render/VideoRenderer.h"
#include "services/HealthServer.h"
#include "services/OptimizeOnImport.h"
#include "services/PlaybackRemoteControl.h"
#include "services/ProjectBundleManager.h"
#include "services/VideoTranscoder.h"
#include "settings/SettingsWindow.h"
#include "sidebar/SidebarView.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "sources/OverlayManager.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiTriggerSource.h"
#include "triggers/OscTriggerSource.h"
#include "triggers/TriggerRouter.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QApplication>
#include <QUndoStack>

namespace {

// Why the renderers cannot draw: the first of their shared GPU objects that is missing.
std::optional<QString> gpuProblem() {
    if (SharedRenderObjects::instance().isReady())
        return std::nullopt;
    return VideoRenderer::gpuStatusMessage();
}

} // namespace

CorvanelApp::CorvanelApp(UserDefaults& store, QObject* parent) : QObject(parent), store_(store) {
    StageStyle::applyTo(*qApp);
    QApplication::setWindowIcon(AppIcon::icon());
    QGuiApplication::setQuitOnLastWindowClosed(
        delegate_.applicationShouldTerminateAfterLastWindowClosed());
    qApp->installEventFilter(&bareKeyGuard_);

    createManagers();

    commands_ =
        std::make_unique<MenuCommands>([this] { showMainWindow(); }, *videoModel_, *windowManager_,
                                       effectManager_, *syphonManager_, *bundleManager_);
    windowManager_->setWindowActions(commands_->actions());
    connect(commands_->appInfo().settings(), &QAction::triggered, this,
            &CorvanelApp::showSettingsWindow);
    connect(windowManager_.get(), &OutputWindowManager::isOutputVisibleChanged, this,
            &CorvanelApp::outputDidChange);
    connect(windowManager_.get(), &OutputWindowManager::outputLost, this,
            &CorvanelApp::outputWasLost);
    showMainWindowObserver_ = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showMainWindowRequested,
        [this](const Notification&) { showMainWindow(); });
}

CorvanelApp::~CorvanelApp() {
    // Every render thread stops before any window goes, as when the program quits: a window's
    // teardown must find no other surface still drawing.
    if (mainWindow_)
        for (PlayerStackView* view : mainWindow_->findChildren<PlayerStackView*>())
            view->surface().shutdown();
    if (QWidget* output = windowManager_->persistentWindow())
        for (PlayerStackView* view : output->findChildren<PlayerStackView*>())
            view->surface().shutdown();
    // The windows observe the managers: they go first.
    delete mainWindow_;
    settingsWindow_.reset();
    // A live output window publishes through the Syphon manager, which was created after the
    // window manager and so would be destroyed before it: close the output while both exist.
    windowManager_.reset();
}

template <class Manager, class... Arguments>
void CorvanelApp::create(std::shared_ptr<Manager>& slot, Arguments&&... arguments) {
    slot = makeMainThreadShared<Manager>(std::forward<Arguments>(arguments)...);
    qCDebug(Log::general) << "[CorvanelApp] Created" << Manager::staticMetaObject.className();
}

// Each manager's constructor sets its defaults, reads its own settings and starts what needs no
// other manager; the links between them come later, in startUpWiring().
void CorvanelApp::createManagers() {
    create(overlayManager_, store_, std::make_unique<QtCameraBackend>());
    create(sleepManager_);
    create(midiManager_, store_);
    create(videoModel_, store_);
    create(windowManager_, store_);
    create(effectManager_, store_);
    create(choreographyEngine_);
    create(syphonManager_, store_);
    create(midiEffectEngine_, store_, HostClock::shared());
    create(triggerRouter_);
    create(oscTriggerSource_, store_);
    create(songEditorManager_, store_);
    create(customShaderManager_);
    create(isfShaderManager_);
    audioCapture_ = std::make_unique<QtAudioInputCapture>();
    create(audioReactiveEngine_, store_, *audioCapture_);
    remoteControl_ = std::make_unique<PlaybackRemoteControl>();
    create(healthServer_, store_, *remoteControl_);
    create(bundleManager_, ProjectBundleManager::Links{
                               *videoModel_, effectManager_.get(), nullptr, midiEffectEngine_.get(),
                               customShaderManager_->generatorsDirectory()});
    create(videoTranscoder_, store_);
    optimizeOnImport_ = std::make_unique<OptimizeOnImport>(
        *videoTranscoder_, videoModel_->settings(), videoModel_->eventLog());
    qCDebug(Log::general) << "[CorvanelApp] All managers created";
}

// Runs once per process, when the main window's content first appears. Until then no trigger is
// routed. The links are non-owning; the router owns its subscriptions.
void CorvanelApp::startUpWiring() {
    hasRunWiring_ = true;
    // The model is the one owner of the choreography engine besides the application.
    videoModel_->setChoreographyEngine(choreographyEngine_);
    videoModel_->setEffectManager(effectManager_.get());
    midiEffectEngine_->setEffectManager(effectManager_.get());
    videoModel_->setMidiEffectEngine(midiEffectEngine_.get());
    videoModel_->setCustomShaderManager(customShaderManager_.get());
    // An imported bundle may have added kernels to the generators folder.
    connect(bundleManager_.get(), &ProjectBundleManager::isImportingChanged,
            customShaderManager_.get(), [this] {
                if (!bundleManager_->isImporting())
                    customShaderManager_->rescan();
            });
    videoModel_->setISFShaderManager(isfShaderManager_.get());
    initializeGpuLibraryAfterFirstPaint();
    // Generators follow the live levels; a project carries the audio mappings.
    videoModel_->setAudioReactiveEngine(audioReactiveEngine_.get());
    videoModel_->setAudioMappings(&audioReactiveEngine_->mappings());
    // Lines the engine wrote before this point (at its construction) follow now.
    midiEffectEngine_->setEventLog(
        [model = videoModel_.get()](const QString& message, bool isError) {
            model->appendLog(message, isError);
        });
    triggerRouter_->setVideoModel(videoModel_.get());
    triggerRouter_->setMidiEffectEngine(midiEffectEngine_.get());
    videoModel_->setTriggerRouter(triggerRouter_.get());
    midiTriggerSource_ = std::make_unique<MidiTriggerSource>(*midiManager_);
    triggerRouter_->attach(*midiTriggerSource_);
    // The MIDI input thread and the OSC receive thread may start the prerolled song before the
    // note reaches the router.
    const auto fastPath = [model = std::weak_ptr<VideoPlayerModel>(videoModel_)](int note) {
        const auto alive = model.lock();
        return alive && alive->firePrerolledFastPath(note);
    };
    midiManager_->setFastPathTrigger(fastPath);
    oscTriggerSource_->setFastPathTrigger(fastPath);
    triggerRouter_->attach(*oscTriggerSource_);
    latencyObserver_ = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showLatencyMeasurement, [this](const Notification&) {
            showLatencyMeasurement_ = true;
            presentLatencySheet();
        });
    oscTriggerSource_->setStopHandler([model = videoModel_.get()] { model->stopPlayback(); });
    // Settings that could not be written are told in the event log, also those before this point;
    // the store outlives the model, so it holds the model weakly.
    store_.setEventLog([model = std::weak_ptr<VideoPlayerModel>(videoModel_)](
                           const QString& message, bool isError) {
        if (const auto alive = model.lock())
            alive->appendLog(message, isError);
    });
    songEditorManager_->setVideoModel(videoModel_.get());
    songEditorManager_->setEffectManager(effectManager_.get());
    songEditorManager_->setMidiEffectPresets(midiEffectEngine_.get());
    // A port in use at start-up is told now.
    oscTriggerSource_->setEventLog(
        [model = videoModel_.get()](const QString& message, bool isError) {
            model->appendLog(message, isError);
        });
    remoteControl_->setLinks({videoModel_.get(), windowManager_.get(), effectManager_,
                              syphonManager_.get(), midiManager_.get(), oscTriggerSource_.get(),
                              audioReactiveEngine_.get()});
    healthServer_->startIfEnabled();
    overlayManager_->setEffectManager(effectManager_);
    videoModel_->setOverlayManager(overlayManager_);
    // A copy half-written when the program last ended is never finished.
    videoTranscoder_->copies().removeStaleParts();
    qCDebug(Log::general) << "[CorvanelApp] Managers wired";
}

// The first content links the managers. Each later one (the main window closed and opened
// again) starts the remote-control server anew, which also gives a listener that failed its
// tries once more.
void CorvanelApp::contentAppeared() {
    if (!hasRunWiring_) {
        startUpWiring();
        return;
    }
    healthServer_->startIfEnabled();
    initializeGpuLibraryAfterFirstPaint();
}

// The ISF library's GPU thread and context wait until the main window has painted, so that the
// window shows first; a window closed before it painted leaves that to the next one. Without a
// GPU the library stays listed by name.
void CorvanelApp::initializeGpuLibraryAfterFirstPaint() {
    if (isfShaderManager_->isInitialized())
        return;
    const auto initialize = [this] {
        if (!isfShaderManager_->isInitialized() && !gpuProblem())
            isfShaderManager_->initialize();
    };
    // A window that started with its splash alone has painted before its content came.
    if (mainWindow_->hasPainted())
        initialize();
    else
        connect(mainWindow_, &MainWindow::firstPainted, isfShaderManager_.get(), initialize,
                Qt::SingleShotConnection);
}

void CorvanelApp::adoptStartingWindow(MainWindow* window) {
    mainWindow_ = window;
}

void CorvanelApp::showMainWindow() {
    if (!mainWindow_ || !mainWindow_->content()) {
        auto* content = new ContentView({*videoModel_, *windowManager_, effectManager_,
                                         *triggerRouter_, *healthServer_, store_, *commands_},
                                        gpuProblem);
        connect(content, &ContentView::appeared, this, &CorvanelApp::contentAppeared);
        // A window shown while the application started takes the content once it is whole, so
        // that it appears (and the wiring runs) as in a window made here.
        const bool isStartingWindow = mainWindow_ != nullptr;
        if (!isStartingWindow)
            mainWindow_ = new MainWindow(*commands_, content);
        auto* sidebar = new SidebarView({*videoModel_, *midiManager_, *triggerRouter_,
                                         *windowManager_, *syphonManager_, *customShaderManager_,
                                         *isfShaderManager_, store_, new QUndoStack(mainWindow_),
                                         std::make_unique<QtFileDialogs>(mainWindow_)});
        sidebar->showMidiEffects(*midiEffectEngine_, *effectManager_);
        sidebar->showEffectRack(*effectManager_, *choreographyEngine_);
        connect(sidebar, &SidebarView::songEditorRequested, this,
                [this](const QUuid& songID, bool isMidiTab) {
                    songEditorManager_->openEditor({songID}, isMidiTab
                                                                 ? SongDetailTab::midiPlayback
                                                                 : SongDetailTab::choreography);
                });
        connect(sidebar, &SidebarView::videosAdded, optimizeOnImport_.get(),
                &OptimizeOnImport::optimizeAddedVideos);
        content->setSidebar(sidebar);
        content->showTranscodeProgress(*videoTranscoder_);
        content->toolbar()->addAudioReactiveButton(*audioReactiveEngine_, *effectManager_);
        if (isStartingWindow)
            mainWindow_->setContent(*commands_, content);
    }
    mainWindow_->show();
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->raise();
    mainWindow_->activateWindow();
    presentLatencySheet();
}

void CorvanelApp::showSettingsWindow() {
    if (!settingsWindow_)
        settingsWindow_ = std::make_unique<SettingsWindow>(
            SettingsWindow::Managers{{*videoModel_, *midiManager_, *windowManager_, *syphonManager_,
                                      *oscTriggerSource_, *audioReactiveEngine_},
                                     *customShaderManager_,
                                     *isfShaderManager_,
                                     store_,
                                     std::make_unique<QtFileDialogs>()});
    settingsWindow_->present();
}

LatencyMeasurementView* CorvanelApp::latencySheet() const {
    return latencySheet_;
}

void CorvanelApp::presentLatencySheet() {
    if (!showLatencyMeasurement_ || !mainWindow_ || latencySheet_)
        return;
    latencySheet_ =
        new LatencyMeasurementView(videoModel_->settings(), videoModel_->stage(), mainWindow_);
    latencySheet_->setAttribute(Qt::WA_DeleteOnClose);
    connect(latencySheet_, &QDialog::finished, this, [this] { showLatencyMeasurement_ = false; });
    latencySheet_->open();
}

void CorvanelApp::outputDidChange() {
    const bool isVisible = windowManager_->isOutputVisible();
    // With the main window open, the test pattern goes off with the output.
    if (wasOutputVisible_ && !isVisible && mainWindow_ && windowManager_->showTestPattern())
        windowManager_->setShowTestPattern(false);
    wasOutputVisible_ = isVisible;
}

void CorvanelApp::outputWasLost() {
    if (mainWindow_)
        OutputLostAlert::present(mainWindow_);
}

void CorvanelApp::handleReopen() {
    const bool hasVisibleWindows = mainWindow_ && mainWindow_->isVisible();
    if (delegate_.applicationShouldHandleReopen(hasVisibleWindows) && hasVisibleWindows)
        showMainWindow();
}
