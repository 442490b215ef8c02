/*
 * Takes one audio mapping through save, clear, load and save again in a running app, using the
 * menu commands with scripted file dialogs, then checks it in memory and in the second file.
 */
#include "app/CorvanelApp.h"
#include "app/SetlistCommands.h"
#include "audio/AudioReactiveEngine.h"
#include "playback/VideoPlayerModel.h"
#include "support/ProjectLoading.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

TEST(ProjectAudioMappingsTest, AProjectSavedLoadedAndSavedAgainKeepsItsAudioMappings) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    // The wiring may still be pending when showMainWindow() returns, so the test waits for it
    // before using the app.
    ASSERT_TRUE(waitUntil([&] { return app.hasRunWiring(); }));
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    ScriptedFileDialogs& scripted = *dialogs;
    app.videoModel().setFileDialogs(std::move(dialogs));
    AudioMappings& mappings = app.audioReactiveEngine().mappings();
    mappings.addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    const QList<AudioMapping> saved = mappings.mappings();
    const QUrl first = QUrl::fromLocalFile(settings.dir.filePath(QStringLiteral("First.json")));
    const QUrl second = QUrl::fromLocalFile(settings.dir.filePath(QStringLiteral("Second.json")));

    // Answers are used in order: save to First, load from First, save to Second.
    scripted.answers = {first, first, second};
    app.commands().setlist().saveProject()->trigger();
    // With the mappings emptied, one found after the load can only have come from the file.
    mappings.clearMappings();
    app.commands().setlist().loadProject()->trigger();
    waitForProjectLoad(app.videoModel().project());
    ASSERT_EQ(mappings.mappings().size(), 1);
    EXPECT_EQ(mappings.mappings()[0].id, saved[0].id);
    app.commands().setlist().saveProject()->trigger();

    // Second.json is read as plain JSON, so this check does not depend on the app's own loader.
    QFile file(second.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray written =
        QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("audioMappings")].toArray();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0][QStringLiteral("parameterID")].toString(), QStringLiteral("zoom.amount"));
}
