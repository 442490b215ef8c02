#include "app/CorvanelApp.h"

#include "app/AppIcon.h"
#include "app/MainWindow.h"
#include "app/OutputLostAlert.h"
#include "app/SleepManager.h"
#include "audio/AudioReactiveEngine.h"
#include "output-ui/LatencyMeasurementView.h"
#include "output-ui/OutputWindowManager.h"
#include "output-ui/PlayerStackView.h"
#include "output/SyphonOutputManager.h"
#include "platform/HostClock.h"
#include "platform/Log.h"
#include "platform/MainThreadDeleter.h"
#include "platform/NotificationNames.h"
#include "platform/PulseAudioInputCapture.h"
#include "platform/QtCameraBackend.h"
#include "platform/UserDefaults.h"
#include "playback/EventLog.h"
#include "playback/VideoPlayerModel.h"
#include "render/EffectManager.h"
#include "render/PlayerSurface.h"
#include "render/SharedRenderObjects.h"
#include "render/VideoRenderer.h"
#include "services/HealthServer.h"
#include "services/OptimizeOnImport.h"
#include "services/PlaybackRemoteControl.h"
#include "services/ProjectBundleManager.h"
#include "services/VideoTranscoder.h"
#include "settings-ui/SettingsWindow.h"
#include "song-editor/SongEditorWindowManager.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "sources/OverlayManager.h"
#include "triggers/ChoreographyEngine.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiManager.h"
#include "triggers/MidiTriggerSource.h"
#include "triggers/OscTriggerSource.h"
#include "triggers/TriggerRouter.h"
#include "ui/QtFileDialogs.h"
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
    QGuiApplication::setQuitOnLastWindowClosed(delegate_.quitsWhenLastWindowCloses());
    qApp->installEventFilter(&bareKeyGuard_);

    createManagers();
    linkManagers();

    commands_ = std::make_unique<MenuCommands>([this] { showMainWindow(); }, dialogHost(),
                                               *videoModel_, *windowManager_, *bundleManager_);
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
// other manager; a manager that works with managers made before it is given them here. The event
// log comes before all, so that every manager that tells the performer something is given it.
// The overlay manager is the first manager; the others follow in their fixed order.
void CorvanelApp::createManagers() {
    eventLog_ = std::make_shared<EventLog>();
    // Settings that could not be written are told in the event log, also those before this point.
    store_.setEventLog(eventLog_);
    create(overlayManager_, store_, std::make_unique<QtCameraBackend>());
    create(sleepManager_);
    create(midiManager_, store_);
    create(videoModel_, store_,
           VideoPlayerModel::Platform{.fileDialogs = std::make_shared<QtFileDialogs>(dialogHost())},
           VideoPlayerModel::Shared{eventLog_, &playbackLinks_});
    create(windowManager_, store_, *videoModel_, outputLinks_);
    create(effectManager_, store_);
    create(choreographyEngine_);
    // The editor's preview draws its overlays on a lane of its own.
    create(songEditorManager_, store_, *videoModel_, *effectManager_, overlayManager_);
    audioCapture_ = std::make_unique<PulseAudioInputCapture>();
    create(audioReactiveEngine_, store_, *audioCapture_);
    create(syphonManager_, store_, *eventLog_);
    create(midiEffectEngine_, store_, HostClock::shared(), *eventLog_, effectManager_.get());
    create(triggerRouter_, videoModel_.get(), midiEffectEngine_.get());
    create(customShaderManager_);
    create(videoTranscoder_, store_);
    optimizeOnImport_ =
        std::make_unique<OptimizeOnImport>(*videoTranscoder_, videoModel_->settings(), *eventLog_);
    create(oscTriggerSource_, store_, *eventLog_);
    remoteControl_ = std::make_unique<PlaybackRemoteControl>(
        RemoteLinks{videoModel_.get(), windowManager_.get(), effectManager_, syphonManager_.get(),
                    midiManager_.get(), oscTriggerSource_.get(), audioReactiveEngine_.get()});
    create(healthServer_, store_, *remoteControl_);
    create(bundleManager_,
           ProjectBundleManager::Links{*videoModel_, effectManager_.get(),
                                       &audioReactiveEngine_->mappings(), midiEffectEngine_.get(),
                                       customShaderManager_->generatorsDirectory()});
    create(isfShaderManager_);
    qCDebug(Log::general) << "[CorvanelApp] All managers created";
}

// The links of the managers made before those they work with, which the fixed order of creation
// leaves to this point: the records the video player model and the output window manager were
// built with are completed, and the overlay manager (made first) and the song editor are linked.
// Made once all managers exist, before the constructor returns: no command, view or input reaches
// a manager before it is linked. The links are non-owning but for the model's choreography engine.
void CorvanelApp::linkManagers() {
    // Generators follow the live levels; a project carries the audio mappings.
    playbackLinks_ = {.effectManager = effectManager_.get(),
                      .choreographyEngine = choreographyEngine_,
                      .midiEffectEngine = midiEffectEngine_.get(),
                      .audioReactiveEngine = audioReactiveEngine_.get(),
                      .audioMappings = &audioReactiveEngine_->mappings(),
                      .triggerRouter = triggerRouter_.get(),
                      .customShaderManager = customShaderManager_.get(),
                      .isfShaderManager = isfShaderManager_.get(),
                      .overlayManager = overlayManager_};
    outputLinks_ = {.effectManager = effectManager_, .syphonManager = syphonManager_.get()};
    overlayManager_->setEffectManager(effectManager_);
    overlayManager_->setAudioReactiveEngine(audioReactiveEngine_.get());
    songEditorManager_->setMidiEffectPresets(midiEffectEngine_.get());
    // An imported bundle may have added kernels to the generators folder.
    connect(bundleManager_.get(), &ProjectBundleManager::isImportingChanged,
            customShaderManager_.get(), [this] {
                if (!bundleManager_->isImporting())
                    customShaderManager_->rescan();
            });
    qCDebug(Log::general) << "[CorvanelApp] Managers linked";
}

// Runs once per process, when the main window's content first appears: the inputs open. Until
// then no MIDI note or OSC message is routed, no fast path fires, OSC "/stop" stops nothing and
// the remote-control server does not listen.
void CorvanelApp::startUpWiring() {
    hasRunWiring_ = true;
    initializeGpuLibraryAfterContentShown();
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
    oscTriggerSource_->setStopHandler([model = videoModel_.get()] { model->stopPlayback(); });
    healthServer_->startIfEnabled();
    latencyObserver_ = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showLatencyMeasurement, [this](const Notification&) {
            showLatencyMeasurement_ = true;
            presentLatencySheet();
        });
    // A copy half-written when the program last ended is never finished.
    videoTranscoder_->copies().removeStaleParts();
    qCDebug(Log::general) << "[CorvanelApp] Managers wired";
}

// The first content opens the inputs. Each later one (the main window closed and opened again)
// gives a remote-control server whose tries failed one more; a listening one goes on serving.
void CorvanelApp::contentAppeared() {
    if (!hasRunWiring_) {
        startUpWiring();
        return;
    }
    healthServer_->retryIfFailed();
    initializeGpuLibraryAfterContentShown();
}

// The ISF library's GPU threads and their contexts, and the shared GPU objects the check for a GPU
// builds, wait until the main window's content has painted, so that the performer's content shows
// first; a window closed before it painted leaves that to the next one. Without a GPU the library
// stays listed by name.
void CorvanelApp::initializeGpuLibraryAfterContentShown() {
    if (isfShaderManager_->isInitialized())
        return;
    const auto initialize = [this] {
        if (!isfShaderManager_->isInitialized() && !gpuProblem())
            isfShaderManager_->initialize();
    };
    if (mainWindow_->hasShownContent())
        initialize();
    else
        connect(mainWindow_, &MainWindow::contentShown, isfShaderManager_.get(), initialize,
                Qt::SingleShotConnection);
}

DialogHost CorvanelApp::dialogHost() const {
    return DialogHost([this]() -> QWidget* { return mainWindow_; });
}

void CorvanelApp::adoptStartingWindow(MainWindow* window) {
    mainWindow_ = window;
}

void CorvanelApp::showMainWindow() {
    if (!mainWindow_)
        mainWindow_ = new MainWindow;
    if (!mainWindow_->content()) {
        // A window shown while the application started takes its content as a new one does;
        // the content appears (and the inputs open) once the window is on screen.
        auto* content = new ContentView(contentManagers(), new QUndoStack(mainWindow_), gpuProblem);
        connect(content, &ContentView::appeared, this, &CorvanelApp::contentAppeared);
        mainWindow_->setContent(*commands_, content);
    }
    mainWindow_->show();
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->raise();
    mainWindow_->activateWindow();
    presentLatencySheet();
}

ContentView::Managers CorvanelApp::contentManagers() {
    return {*videoModel_,
            *midiManager_,
            *windowManager_,
            effectManager_,
            *choreographyEngine_,
            *songEditorManager_,
            *audioReactiveEngine_,
            *syphonManager_,
            *midiEffectEngine_,
            *triggerRouter_,
            *customShaderManager_,
            *videoTranscoder_,
            *healthServer_,
            *isfShaderManager_,
            *overlayManager_,
            *optimizeOnImport_,
            store_,
            *commands_};
}

void CorvanelApp::showSettingsWindow() {
    if (!settingsWindow_)
        settingsWindow_ = std::make_unique<SettingsWindow>(
            SettingsWindow::Managers{{*videoModel_, *midiManager_, *windowManager_, *syphonManager_,
                                      *oscTriggerSource_, *audioReactiveEngine_},
                                     *customShaderManager_,
                                     *isfShaderManager_,
                                     store_,
                                     std::make_unique<QtFileDialogs>(DialogHost(
                                         [this]() -> QWidget* { return settingsWindow_.get(); }))});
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

void CorvanelApp::handleSecondLaunch() {
    const bool hasVisibleWindows = mainWindow_ && mainWindow_->isVisible();
    if (delegate_.handleSecondLaunch(hasVisibleWindows) && hasVisibleWindows)
        showMainWindow();
}
