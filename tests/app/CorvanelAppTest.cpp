#include "ShowWithClip.h"
#include "app/ContentView.h"
#include "app/SleepManager.h"
#include "app/StartUp.h"
#include "audio/AudioReactiveEngine.h"
#include "effects-ui/CameraConfigView.h"
#include "effects-ui/EffectCategorySection.h"
#include "effects-ui/EffectRackView.h"
#include "effects-ui/EffectRow.h"
#include "effects-ui/MidiEffectManagerView.h"
#include "services/PlaybackRemoteControl.h"
#include "services/ProjectBundleManager.h"
#include "services/ZipTestArchive.h"
#include "setlist-ui/FxRackDisclosure.h"
#include "setlist-ui/SidebarView.h"
#include "song-editor/SongEditorWindowManager.h"
#include "sources/CustomShaderManager.h"
#include "sources/OverlayManager.h"
#include "triggers/MidiEffectEngine.h"
#include "triggers/MidiTriggerSource.h"
#include "triggers/TriggerRouter.h"
#include "ui/CardBox.h"

#include "output-ui/LatencyMeasurementView.h"
#include "output-ui/OutputWindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "services/HealthServer.h"
#include "services/HttpTestClient.h"
#include "services/TcpTestPorts.h"
#include "settings-ui/SettingsWindow.h"
#include "sources/ISFShaderManager.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "toolbar-ui/MainToolbar.h"
#include "triggers/MidiManager.h"
#include "triggers/OscDatagram.h"
#include "triggers/OscTestPorts.h"
#include "triggers/OscTriggerSource.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// The managers, in the order in which the application creates them: the overlay manager first,
// then the others in their fixed order.
const QStringList creationOrder = {
    QStringLiteral("OverlayManager"),       QStringLiteral("SleepManager"),
    QStringLiteral("MidiManager"),          QStringLiteral("VideoPlayerModel"),
    QStringLiteral("OutputWindowManager"),  QStringLiteral("EffectManager"),
    QStringLiteral("ChoreographyEngine"),   QStringLiteral("SongEditorWindowManager"),
    QStringLiteral("AudioReactiveEngine"),  QStringLiteral("SyphonOutputManager"),
    QStringLiteral("MidiEffectEngine"),     QStringLiteral("TriggerRouter"),
    QStringLiteral("CustomShaderManager"),  QStringLiteral("VideoTranscoder"),
    QStringLiteral("OscTriggerSource"),     QStringLiteral("HealthServer"),
    QStringLiteral("ProjectBundleManager"), QStringLiteral("ISFShaderManager"),
};

QStringList createdManagers(const LogCapture& log) {
    const QString prefix = QStringLiteral("[CorvanelApp] Created ");
    QStringList names;
    for (const QString& message : log.messages(QStringLiteral("com.corvanel.app.general")))
        if (message.startsWith(prefix))
            names << message.mid(prefix.size());
    return names;
}

struct RequestCounter {
    int count = 0;
    NotificationCenter::Observer observer = NotificationCenter::defaultCenter().addObserver(
        NotificationName::showMainWindowRequested, [this](const Notification&) { ++count; });
};

// One note-on on channel 1, delivered as the MIDI input thread delivers it.
void deliverNoteOnFromInputThread(MidiManager& midi, int note) {
    const std::uint8_t bytes[] = {0x90, std::uint8_t(note), 100};
    const MidiPacket packet(bytes);
    std::thread([&] { midi.handlePacketList(MidiPacketList(&packet, 1)); }).join();
}

void closeMainWindow(CorvanelApp& app) {
    ASSERT_TRUE(app.mainWindow());
    app.mainWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return bool(!app.mainWindow()); }));
}

// The program as main.cpp starts it, over a settings store of its own: the first main window
// with its boot splash, then the application, once that window has painted.
struct StartedProgram {
    StartedProgram() {
        EXPECT_TRUE(
            waitUntil([&] { return startUp.app() && startUp.app()->hasRunWiring(); }, 10000))
            << "the application never opened its inputs";
    }
    CorvanelApp& app() { return *startUp.app(); }
    SidebarView& sidebar() { return *app().mainWindow()->content()->sidebarColumn(); }

    TemporaryDefaults settings;
    StartUp startUp{settings.store};
};

EffectRow* cameraRow(EffectRackView& rack) {
    for (EffectCategorySection* section : rack.sections())
        for (const auto& [effectID, row] : section->rows())
            if (effectID == QStringLiteral("camera"))
                return row;
    return nullptr;
}

// Waits until the bundle operation has ended as it should; false (with its error) otherwise.
testing::AssertionResult endsDone(ProjectBundleManager& bundles) {
    QList<BundlePhase> phases;
    const QMetaObject::Connection watch = QObject::connect(
        &bundles, &ProjectBundleManager::phaseChanged, [&] { phases << bundles.phase(); });
    const bool hasEnded = waitUntil(
        [&] { return phases.contains(BundlePhase::done) || phases.contains(BundlePhase::failed); },
        20000);
    QObject::disconnect(watch);
    if (!hasEnded)
        return testing::AssertionFailure() << "the bundle operation never ended";
    if (phases.contains(BundlePhase::failed))
        return testing::AssertionFailure()
               << bundles.errorMessage().value_or(QString()).toStdString();
    return testing::AssertionSuccess();
}

// The mappings as one line of text: each one's ID, parameter and band.
std::string mappingsText(const QList<AudioMapping>& mappings) {
    QStringList texts;
    for (const AudioMapping& mapping : mappings)
        texts << mapping.id.toString() + QLatin1Char(' ') + mapping.parameterID + QLatin1Char(' ') +
                     QString::number(int(mapping.band));
    return texts.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(CorvanelAppTest, CreatesEveryManagerOnceInOrder) {
    LogCapture log;
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    EXPECT_EQ(createdManagers(log), creationOrder);
    EXPECT_FALSE(app.hasRunWiring()); // not before the main window's content appears
}

// The managers are linked from the start, but the inputs open only with the main window's
// content: a MIDI note or an OSC trigger that comes before reaches no router.
TEST(CorvanelAppTest, NoTriggerIsRoutedBeforeTheMainWindowsContentAppears) {
    const quint16 port = freeUdpPort();
    TemporaryDefaults settings;
    settings.store.setBool(QStringLiteral("oscEnabled"), true);
    settings.store.setInteger(QStringLiteral("oscPort"), port);
    CorvanelApp app(settings.store);
    ASSERT_EVENTUALLY_EQ(app.oscTriggerSource().serverState(), OscServer::State::listening(port),
                         5000);
    std::vector<TriggerEvent> oscEvents;
    const auto watch = app.oscTriggerSource().eventPublisher().subscribe(
        [&](const TriggerEvent& event) { oscEvents.push_back(event); });
    const auto trigger = [port](int note) {
        sendDatagram(
            port, OscDatagram().string("/corvanel/trigger").string(",i").int32(note).toByteArray());
    };
    LogCapture log;
    const auto routed = [&] { return log.count(QStringLiteral("IN  note=")); };

    app.midiManager().postNoteOn(1, 60, 100, 0);
    trigger(61);
    ASSERT_EVENTUALLY_EQ(oscEvents.size(), 1u, 5000); // the OSC source has read it
    EXPECT_EQ(routed(), 0);
    EXPECT_FALSE(app.midiTriggerSource());

    app.showMainWindow();
    ASSERT_TRUE(app.hasRunWiring());
    app.midiManager().postNoteOn(1, 62, 100, 0);
    trigger(63);
    ASSERT_EVENTUALLY_EQ(oscEvents.size(), 2u, 5000);
    EXPECT_EQ(routed(), 2);
    EXPECT_EQ(log.count(QStringLiteral("IN  note=62 ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("IN  note=63 ")), 1);
}

// The project commands ask with the windowed file dialogs the application gives the video player
// model: the menu's Save Project opens a save dialog (cancelled here, so nothing is written).
TEST(CorvanelAppTest, SaveProjectAsksWithAFileDialog) {
    StartedProgram program;
    CorvanelApp& app = program.app();
    std::optional<QFileDialog::AcceptMode> shown;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        shown = dialog->acceptMode();
        poll->deleteLater();
        dialog->reject();
    });
    poll->start(10);
    app.commands().setlist().saveProject()->trigger();
    EXPECT_EQ(shown, QFileDialog::AcceptSave);
    if (!shown)
        delete poll;
}

// As main.cpp starts the program: once the first main window's content has appeared, every
// manager holds the managers it works with, and the views of that first window were made with
// them (the rack with its camera gear, the MIDI effects card).
TEST(CorvanelAppTest, AfterStartUpEveryLinkIsMadeAndTheFirstMainWindowIsMadeWithThem) {
    LogCapture log;
    StartedProgram program;
    CorvanelApp& app = program.app();
    EXPECT_EQ(createdManagers(log), creationOrder);
    EXPECT_EQ(log.count(QStringLiteral("[CorvanelApp] Managers linked")), 1);

    const PlaybackLinks& playback = app.videoModel().links();
    EXPECT_EQ(playback.choreographyEngine.get(), &app.choreographyEngine());
    EXPECT_EQ(playback.effectManager.data(), &app.effectManager());
    EXPECT_EQ(playback.midiEffectEngine.data(), &app.midiEffectEngine());
    EXPECT_EQ(playback.audioReactiveEngine, &app.audioReactiveEngine());
    EXPECT_EQ(playback.audioMappings, &app.audioReactiveEngine().mappings());
    EXPECT_EQ(playback.triggerRouter.data(), &app.triggerRouter());
    EXPECT_EQ(playback.customShaderManager.data(), &app.customShaderManager());
    EXPECT_EQ(playback.isfShaderManager.data(), &app.isfShaderManager());
    EXPECT_EQ(playback.overlayManager.get(), &app.overlayManager());
    EXPECT_EQ(app.midiEffectEngine().effectManager(), &app.effectManager());
    EXPECT_EQ(app.overlayManager().effectManager().get(), &app.effectManager());
    EXPECT_EQ(app.overlayManager().audioReactiveEngine(), &app.audioReactiveEngine());
    EXPECT_EQ(app.triggerRouter().videoModel(), &app.videoModel());
    EXPECT_EQ(app.triggerRouter().midiEffectEngine(), &app.midiEffectEngine());
    EXPECT_EQ(app.songEditorManager().midiEffectPresets(), &app.midiEffectEngine());
    ASSERT_TRUE(app.midiTriggerSource());
    EXPECT_EQ(&app.midiTriggerSource()->midiManager(), &app.midiManager());

    const RemoteLinks& remote = app.remoteControl().links();
    EXPECT_EQ(remote.videoModel, &app.videoModel());
    EXPECT_EQ(remote.output, &app.windowManager());
    EXPECT_EQ(remote.effectManager.get(), &app.effectManager());
    EXPECT_EQ(remote.syphonManager, &app.syphonManager());
    EXPECT_EQ(remote.midiManager, &app.midiManager());
    EXPECT_EQ(remote.oscSource, &app.oscTriggerSource());
    EXPECT_EQ(remote.audioReactiveEngine, &app.audioReactiveEngine());

    const ProjectBundleManager::Links& bundles = app.bundleManager().links();
    EXPECT_EQ(&bundles.videoModel, &app.videoModel());
    EXPECT_EQ(bundles.effectManager, &app.effectManager());
    EXPECT_EQ(bundles.audioEngine, &app.audioReactiveEngine().mappings());
    EXPECT_EQ(bundles.midiEffectEngine, &app.midiEffectEngine());
    EXPECT_EQ(bundles.generatorsFolder, app.customShaderManager().generatorsDirectory());

    SidebarView& sidebar = program.sidebar();
    sidebar.fxRack()->setExpanded(true);
    ASSERT_TRUE(sidebar.effectRack());
    EffectRow* camera = cameraRow(*sidebar.effectRack());
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->settingsButton());
    ASSERT_TRUE(sidebar.midiEffectsCard());
    // The MIDI effect manager comes once the window's content has painted.
    EXPECT_TRUE(waitUntil([&] {
        return sidebar.midiEffectsCard()->findChild<MidiEffectManagerView*>() != nullptr;
    }));
}

TEST(CorvanelAppTest, TheCameraRowsGearInTheFirstMainWindowOpensTheCameraSheet) {
    StartedProgram program;
    SidebarView& sidebar = program.sidebar();
    sidebar.fxRack()->setExpanded(true);
    ASSERT_TRUE(sidebar.effectRack());
    EffectRow* camera = cameraRow(*sidebar.effectRack());
    ASSERT_TRUE(camera && camera->settingsButton());
    QToolButton& gear = *camera->settingsButton();
    sidebar.effectRack()->ensureWidgetVisible(&gear);
    sidebar.ensureWidgetVisible(&gear);
    ASSERT_TRUE(waitUntil([&] { return gear.isVisible(); }));
    QTest::mouseClick(&gear, Qt::LeftButton);
    auto* sheet = sidebar.effectRack()->findChild<CameraConfigView*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->window()->parentWidget()->window(), program.app().mainWindow());
    sheet->reject();
}

// Two audio mappings go into a bundle through the application's own bundle manager and come back
// on another machine (a fresh settings folder); a bundle that carries none leaves those held.
TEST(CorvanelAppTest, ABundleCarriesTheAudioMappingsToAFreshSettingsFolder) {
    QTemporaryDir folder;
    const QString bundle = folder.filePath(QStringLiteral("Show.corvanel"));
    QList<AudioMapping> exported;
    {
        TemporaryDefaults settings;
        CorvanelApp app(settings.store);
        app.videoModel().editor().addGeneratorSong(GeneratorType::plasma, 60, true);
        AudioMappings& mappings = app.audioReactiveEngine().mappings();
        mappings.addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
        mappings.addMapping(QStringLiteral("rgbsplit.amount"), AudioBand::high);
        exported = mappings.mappings();
        ASSERT_EQ(exported.size(), 2);
        ASSERT_TRUE(app.bundleManager().exportBundle(bundle, false));
        ASSERT_TRUE(endsDone(app.bundleManager()));
    }

    TemporaryDefaults fresh;
    CorvanelApp app(fresh.store);
    AudioMappings& mappings = app.audioReactiveEngine().mappings();
    ASSERT_TRUE(mappings.mappings().isEmpty());
    ASSERT_TRUE(app.bundleManager().importBundle(bundle, folder.path()));
    ASSERT_TRUE(endsDone(app.bundleManager()));
    EXPECT_EQ(mappingsText(mappings.mappings()), mappingsText(exported));
    EXPECT_EQ(app.videoModel().setlist().songs().size(), 1);

    const QString bare = folder.filePath(QStringLiteral("Bare.corvanel"));
    {
        ZipTestArchive zip(bare);
        zip.file(QStringLiteral("manifest.json"),
                 R"({"appVersion": "v1", "bundleVersion": 1, "createdAt": "2025-01-01T00:00:00Z",
                     "includesOptimized": false, "shaderCount": 0, "songCount": 0,
                     "videoCount": 0, "videoFileMap": {}})");
        zip.file(QStringLiteral("project.json"), R"({"songs": [], "version": 4})");
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return !app.bundleManager().isBusy() &&
                   app.bundleManager().phase() == BundlePhase::idle;
        },
        5000));
    ASSERT_TRUE(app.bundleManager().importBundle(bare, folder.path()));
    ASSERT_TRUE(endsDone(app.bundleManager()));
    EXPECT_TRUE(app.videoModel().setlist().songs().isEmpty());
    EXPECT_EQ(mappingsText(mappings.mappings()), mappingsText(exported));
}

TEST(CorvanelAppTest, ClosingTheMainWindowKeepsTheShowAndReopeningWiresNothingAgain) {
    LogCapture log;
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    SleepManager* sleepManager = &app.sleepManager();
    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));

    for (int round = 0; round < 3; ++round) {
        closeMainWindow(app);
        app.handleSecondLaunch(); // a second launch
        ASSERT_TRUE(app.mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    }
    EXPECT_EQ(log.count(QStringLiteral("[CorvanelApp] Managers wired")), 1);
    EXPECT_EQ(app.videoModel().effectManager(), &app.effectManager());
    EXPECT_EQ(app.videoModel().choreographyEngine(), &app.choreographyEngine());
    EXPECT_EQ(app.videoModel().midiEffectEngine(), &app.midiEffectEngine());
    EXPECT_TRUE(waitUntil([&] { return app.isfShaderManager().isInitialized(); }))
        << "once a main window has painted";
    EXPECT_EQ(log.count(QStringLiteral("[ISFShaderManager] Initialized")), 1);
    EXPECT_EQ(&app.sleepManager(), sleepManager);
    EXPECT_EQ(createdManagers(log), creationOrder);
}

// As at launch: the window is on screen with its splash before the application is made.
TEST(CorvanelAppTest, TheWindowShownWhileStartingTakesTheContentAndTheWiring) {
    LogCapture log;
    TemporaryDefaults settings;
    StartUp startUp(settings.store);
    EXPECT_FALSE(startUp.app()); // not before the window has painted
    QPointer<MainWindow> window;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* starting = qobject_cast<MainWindow*>(widget); starting && !starting->content())
            window = starting;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());

    QSignalSpy started(&startUp, &StartUp::appStarted);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_TRUE(window->hasPainted());
    CorvanelApp& app = *startUp.app();
    EXPECT_EQ(app.mainWindow(), window);
    ASSERT_TRUE(window->content());
    EXPECT_TRUE(app.hasRunWiring());
    EXPECT_TRUE(waitUntil([&] { return app.isfShaderManager().isInitialized(); }));
    EXPECT_EQ(log.count(QStringLiteral("[CorvanelApp] Managers wired")), 1);
}

TEST(CorvanelAppTest, AfterThreeReopeningsOneTriggerReachesTheRouterOnce) {
    const quint16 port = freeUdpPort();
    ShowWithClip show([port](UserDefaults& store) {
        store.setBool(QStringLiteral("oscEnabled"), true);
        store.setInteger(QStringLiteral("oscPort"), port);
    });
    CorvanelApp& app = show.app;
    VideoPlayerModel& model = show.model();
    for (int round = 0; round < 3; ++round) {
        closeMainWindow(app);
        app.showMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    }
    ASSERT_EVENTUALLY_EQ(app.oscTriggerSource().serverState(), OscServer::State::listening(port),
                         5000);
    LogCapture log;
    auto routed = [&](int note) { return log.count(QStringLiteral("IN  note=%1 ").arg(note)); };

    // A note-on for the armed clip: the MIDI input thread starts its prerolled picture through
    // the fast path, then the main thread routes the note, once, and takes the player over.
    model.arming().armSong(show.song.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.fastPath().snapshot().has_value(); }, 10000));
    const std::shared_ptr<MediaPlayer> prerolled =
        model.decks().player(*model.standby().prerolledStandbyDeck());
    deliverNoteOnFromInputThread(app.midiManager(), ShowWithClip::clipNote);
    EXPECT_GT(prerolled->rate(), 0);         // started on the input thread
    EXPECT_FALSE(model.state().isPlaying()); // the main thread has not had the note yet
    ASSERT_EVENTUALLY_EQ(routed(ShowWithClip::clipNote), 1);
    EXPECT_EQ(log.count(QStringLiteral("src=midi")), 1);
    EXPECT_TRUE(model.state().isPlaying());
    EXPECT_EQ(model.state().currentSong()->id, show.song.id);
    EXPECT_EQ(model.decks().player(model.state().activeDeck()), prerolled);

    auto trigger = [](int note) {
        return OscDatagram().string("/corvanel/trigger").string(",i").int32(note).toByteArray();
    };
    sendDatagram(port, trigger(62));
    ASSERT_EVENTUALLY_EQ(routed(62), 1, 5000);
    // A second datagram behind the first: once it has arrived, any copy of the first would have.
    sendDatagram(port, trigger(63));
    ASSERT_EVENTUALLY_EQ(routed(63), 1, 5000);
    EXPECT_EQ(routed(62), 1);
    // Each OSC note went on to the song trigger of the video player model, once.
    QStringList eventLog;
    for (const LogEntry& entry : model.eventLog().logHistory())
        eventLog.prepend(entry.message);
    EXPECT_EQ(eventLog.filter(QStringLiteral("not mapped")),
              (QStringList{"Note 62 not mapped", "Note 63 not mapped"}));
}

// Closing and reopening the main window leaves a listening server as it is: a dashboard's request
// under way meanwhile is answered.
TEST(CorvanelAppTest, TheRemoteServerStartsWithTheWiringAndServesOnThroughAReopenedWindow) {
    const quint16 port = freeTcpPort();
    TemporaryDefaults settings;
    settings.store.setBool(QStringLiteral("healthServerEnabled"), true);
    settings.store.setInteger(QStringLiteral("healthServerPort"), port);
    CorvanelApp app(settings.store);
    HealthServer& server = app.healthServer();
    EXPECT_EQ(server.state(), HealthServer::State::stopped()); // not before the wiring
    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return server.state() == HealthServer::State::listening(port); }));

    QList<HealthServer::State> states;
    QObject::connect(&server, &HealthServer::stateChanged, [&] { states << server.state(); });
    const QByteArray token = server.dashboardUrl().toLatin1().split('=').last();
    // The dashboard sends its request a line at a time from a thread of its own all through the
    // reopenings, so that however long they take the server never finds it idle.
    std::atomic<bool> mayFinish = false;
    std::atomic<bool> isAnswered = false;
    QByteArray answer;
    std::thread dashboard([&] {
        answer = HttpTestClient::tricklingExchange(
            port, "GET /api/health?token=" + token + " HTTP/1.1\r\n", mayFinish);
        isAnswered = true;
    });
    QTest::qWait(300); // the request under way
    for (int round = 0; round < 2; ++round) {
        closeMainWindow(app);
        app.showMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    }
    mayFinish = true;
    // The status the server answers with is gathered on this thread: its events go on meanwhile.
    EXPECT_TRUE(waitUntil([&] { return bool(isAnswered); }, 30000));
    dashboard.join();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.constData();
    EXPECT_TRUE(answer.contains(R"("appName":)")) << answer.constData();
    EXPECT_TRUE(states.isEmpty());
}

// A server whose tries failed (its port was taken) is tried again when the main window shows
// again.
TEST(CorvanelAppTest, AReopenedWindowRetriesARemoteServerThatFailed) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    const quint16 port = holder.serverPort();
    TemporaryDefaults settings;
    settings.store.setBool(QStringLiteral("healthServerEnabled"), true);
    settings.store.setInteger(QStringLiteral("healthServerPort"), port);
    CorvanelApp app(settings.store);
    HealthServer& server = app.healthServer();
    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] {
        return server.state().kind == HealthServer::State::Kind::error &&
               !server.state().errorText.contains(QStringLiteral("Retrying"));
    }));
    holder.close();
    closeMainWindow(app);
    app.showMainWindow();
    EXPECT_TRUE(waitUntil([&] { return server.state() == HealthServer::State::listening(port); }));
}

TEST(CorvanelAppTest, ReopeningAsksForTheMainWindowOnlyWhenNoneIsVisible) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    RequestCounter requests;
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    app.handleSecondLaunch();
    EXPECT_EQ(requests.count, 0);

    closeMainWindow(app);
    app.handleSecondLaunch();
    EXPECT_EQ(requests.count, 1);
    EXPECT_TRUE(app.mainWindow() && app.mainWindow()->isVisible());
}

TEST(CorvanelAppTest, ShowMainWindowBringsTheClosedOrMinimisedWindowBack) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    closeMainWindow(app);
    app.commands().window().showMainWindow()->trigger();
    ASSERT_TRUE(app.mainWindow());
    EXPECT_TRUE(app.mainWindow()->isVisible());

    app.mainWindow()->showMinimized();
    NotificationCenter::defaultCenter().post(NotificationName::showMainWindowRequested);
    EXPECT_FALSE(app.mainWindow()->isMinimized());
    EXPECT_TRUE(app.mainWindow()->isVisible());
}

TEST(CorvanelAppTest, CtrlCommaAndTheToolbarButtonOpenOneSettingsWindow) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    EXPECT_EQ(app.settingsWindow(), nullptr);
    QApplication::setActiveWindow(app.mainWindow());
    QTest::keyClick(app.mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
    SettingsWindow* window = app.settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();
    app.mainWindow()->findChild<MainToolbar*>()->settingsButton()->click();
    EXPECT_EQ(app.settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST(CorvanelAppTest, TheLatencySheetOpensOverTheMainWindowWhenAskedFor) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));
    closeMainWindow(app);

    // Asked for while the main window is closed: it opens with the next main window.
    app.commands().tools().projectorLatency()->trigger();
    EXPECT_TRUE(app.showLatencyMeasurement());
    EXPECT_FALSE(app.latencySheet());
    app.showMainWindow();
    ASSERT_TRUE(app.latencySheet());
    EXPECT_EQ(app.latencySheet()->parentWidget(), app.mainWindow());

    // Asked for again while it is open: still one sheet.
    LatencyMeasurementView* sheet = app.latencySheet();
    NotificationCenter::defaultCenter().post(NotificationName::showLatencyMeasurement);
    EXPECT_EQ(app.latencySheet(), sheet);
    sheet->reject();
    EXPECT_FALSE(app.showLatencyMeasurement());
    ASSERT_TRUE(waitUntil([&] { return bool(!app.latencySheet()); }));
}

TEST(CorvanelAppTest, WithTheMainWindowOpenTheTestPatternGoesOffWithTheOutput) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    OutputWindowManager& output = app.windowManager();
    app.commands().playback().toggleOutput()->trigger();
    ASSERT_TRUE(output.isOutputVisible());
    output.setShowTestPattern(true);
    app.commands().playback().toggleOutput()->trigger();
    EXPECT_FALSE(output.isOutputVisible());
    EXPECT_FALSE(output.showTestPattern());
}

TEST(CorvanelAppTest, ALostOutputDisplayIsToldOverTheMainWindow) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    // The output manager stops the output itself and says so (its own test removes a display).
    Q_EMIT app.windowManager().outputLost();
    auto* alert = app.mainWindow()->findChild<QMessageBox*>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), QStringLiteral("Output not available"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("External display disconnected. Live mode has been stopped."));

    // With the main window closed there is nobody to tell.
    closeMainWindow(app);
    Q_EMIT app.windowManager().outputLost();
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox*>(window) && window->isVisible());
}
