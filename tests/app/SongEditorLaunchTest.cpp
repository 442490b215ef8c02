// The setlist in the main window opens the song editor.
#include "app/ContentView.h"
#include "app/CorvanelApp.h"
#include "app/MainWindow.h"
#include "editor/SongEditorWindowManager.h"
#include "editor/model/SongEditorViewModel.h"
#include "playback/VideoPlayerModel.h"
#include "sidebar/SetlistTableModel.h"
#include "sidebar/SetlistTableView.h"
#include "sidebar/SidebarView.h"
#include "support/TemporaryDefaults.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// A double-click on a row opens the editor on that song's choreography; the row menu's MIDI item
// asks for the MIDI tab.
TEST(SongEditorLaunchTest, ADoubleClickOnARowOpensTheEditorForThatSong) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));
    app.videoModel().editor().addGeneratorSong(GeneratorType::plasma, 60, true);
    app.videoModel().editor().addGeneratorSong(GeneratorType::spiral, 61, true);
    const QUuid second = app.videoModel().setlist().songs().at(1).id;

    auto* content = app.mainWindow()->findChild<ContentView*>();
    ASSERT_NE(content, nullptr);
    auto* sidebar = qobject_cast<SidebarView*>(content->sidebarColumn());
    ASSERT_NE(sidebar, nullptr);
    SetlistTableView& table = *sidebar->setlistTable();
    const QModelIndex name = table.tableModel().index(1, SetlistTableModel::nameColumn);
    table.scrollTo(name);
    ASSERT_TRUE(waitUntil(
        [&] { return bool(table.viewport()->rect().contains(table.visualRect(name).center())); }));
    QSignalSpy asked(sidebar, &SidebarView::songEditorRequested);
    // A double-click is a press and release, then a second press that the system calls double.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(name).center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(name).center());
    ASSERT_EQ(asked.count(), 1);

    SongEditorWindowManager& editors = app.songEditorManager();
    ASSERT_TRUE(editors.isEditorOpen());
    EXPECT_EQ(editors.editingSongID(), second);
    EXPECT_EQ(editors.editorViewModel()->selectedTab(), SongDetailTab::choreography);

    Q_EMIT sidebar->songEditorRequested(app.videoModel().setlist().songs().at(0).id, true);
    EXPECT_EQ(editors.editingSongID(), app.videoModel().setlist().songs().at(0).id);
    EXPECT_EQ(editors.editorViewModel()->selectedTab(), SongDetailTab::midiPlayback);
    editors.closeEditor();
}
