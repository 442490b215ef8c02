#include "ShowWithClip.h"
#include "app/ContentView.h"
#include "app/SleepManager.h"

#include "output/LatencyMeasurementView.h"
#include "output/OutputWindowManager.h"
#include "panels/MainToolbar.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "playback/VideoPlayerModel.h"
#include "services/HealthServer.h"
#include "services/TcpTestPorts.h"
#include "settings/SettingsWindow.h"
#include "sources/ISFShaderManager.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"
#include "triggers/MidiManager.h"
#include "triggers/OscDatagram.h"
#include "triggers/OscTestPorts.h"
#include "triggers/OscTriggerSource.h"
#include "ui/StageStyle.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The managers, in the order in which the application creates them.
const QStringList creationOrder = {
    QStringLiteral("OverlayManager"),       QStringLiteral("SleepManager"),
    QStringLiteral("MidiManager"),          QStringLiteral("VideoPlayerModel"),
    QStringLiteral("OutputWindowManager"),  QStringLiteral("EffectManager"),
    QStringLiteral("ChoreographyEngine"),   QStringLiteral("SyphonOutputManager"),
    QStringLiteral("MidiEffectEngine"),     QStringLiteral("TriggerRouter"),
    QStringLiteral("OscTriggerSource"),     QStringLiteral("SongEditorWindowManager"),
    QStringLiteral("CustomShaderManager"),  QStringLiteral("ISFShaderManager"),
    QStringLiteral("AudioReactiveEngine"),  QStringLiteral("HealthServer"),
    QStringLiteral("ProjectBundleManager"), QStringLiteral("VideoTranscoder"),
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

} // namespace

TEST(CorvanelAppTest, CreatesEveryManagerOnceInOrder) {
    LogCapture log;
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    EXPECT_EQ(createdManagers(log), creationOrder);
    EXPECT_FALSE(app.hasRunWiring()); // not before the main window's content appears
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
        app.handleReopen(); // a second launch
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
    StageStyle::applyTo(*qApp);
    QPointer<MainWindow> window = new MainWindow;
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->hasPainted(); }));

    CorvanelApp app(settings.store);
    EXPECT_FALSE(app.hasRunWiring());
    app.adoptStartingWindow(window);
    app.showMainWindow();
    EXPECT_EQ(app.mainWindow(), window);
    ASSERT_TRUE(window->content());
    EXPECT_TRUE(window->content()->sidebarColumn()->inherits("SidebarView"));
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

TEST(CorvanelAppTest, TheRemoteServerStartsWithTheWiringAndAnewWhenAMainWindowShowsAgain) {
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
    closeMainWindow(app);
    EXPECT_TRUE(states.isEmpty()); // closing the main window leaves it listening
    app.showMainWindow();
    const QList expected{HealthServer::State::stopped(), HealthServer::State::listening(port)};
    EXPECT_TRUE(waitUntil([&] { return states == expected; }));
}

TEST(CorvanelAppTest, ReopeningAsksForTheMainWindowOnlyWhenNoneIsVisible) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    RequestCounter requests;
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    app.handleReopen();
    EXPECT_EQ(requests.count, 0);

    closeMainWindow(app);
    app.handleReopen();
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
