// Sharing the output as the application wires it, on a machine where PipeWire cannot be reached.
#include "ShowWithClip.h"
#include "app/MainWindow.h"
#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "services/HealthStatus.h"
#include "status-ui/StatusPanel.h"

#include <QAction>

TEST(FrameSharingTest, WithoutPipeWireGoLiveSaysSharingFailedAndNothingSaysShared) {
    QTemporaryDir noDaemon;
    qputenv("PIPEWIRE_RUNTIME_DIR", noDaemon.path().toUtf8());
    ShowWithClip show(
        [](UserDefaults& store) { store.setBool(QStringLiteral("syphonEnabled"), true); });
    CorvanelApp& app = show.app;
    StatusPanel* status = app.mainWindow()->findChild<StatusPanel*>();
    ASSERT_TRUE(status);

    // The display of this machine is its only one: sharing alone would carry the output.
    app.commands().playback().toggleOutput()->trigger();

    ASSERT_FALSE(show.model().eventLog().logHistory().isEmpty());
    const LogEntry& last = show.model().eventLog().logHistory().first();
    EXPECT_EQ(last.message, QStringLiteral("ERROR: Sharing failed – PipeWire cannot be reached; "
                                           "the output is not shared"));
    EXPECT_TRUE(last.isError);
    EXPECT_FALSE(app.windowManager().isOutputVisible());
    EXPECT_EQ(status->stateLabel(), QStringLiteral("OFF"));
    EXPECT_TRUE(app.syphonManager().hasSharingFailed());
    HealthStatus remoteStatus({&show.model(), &app.windowManager(), nullptr, &app.syphonManager()});
    remoteStatus.gather();
    const HealthPayload payload = remoteStatus.gathered().value_or(HealthPayload{});
    EXPECT_FALSE(payload.isLive);
    EXPECT_FALSE(payload.isSyphonOnly);
    EXPECT_FALSE(payload.syphonHasClients);
}
