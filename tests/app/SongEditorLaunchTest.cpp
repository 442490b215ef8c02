// The setlist in the main window opens the song editor.
#include "app/ContentView.h"
#include "app/CorvanelApp.h"
#include "app/MainWindow.h"
#include "output-ui/PlayerStackView.h"
#include "playback/VideoPlayerModel.h"
#include "setlist-ui/SetlistTableModel.h"
#include "setlist-ui/SetlistTableView.h"
#include "setlist-ui/SidebarView.h"
#include "song-editor/SongEditorView.h"
#include "song-editor/SongEditorWindow.h"
#include "song-editor/SongEditorWindowManager.h"
#include "song-editor/model/SongEditorViewModel.h"
#include "song-editor/preview/ChoreographyPreviewPanel.h"
#include "support/ClipMaker.h"
#include "support/OffscreenTarget.h"
#include "support/SurfacePicture.h"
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

// The application links the editor to the overlay manager: a particles event shows in the
// editor's preview, on the preview's own lane, while the stage's effects stay off.
TEST(SongEditorLaunchTest, TheEditorsPreviewDrawsTheParticlesOfItsChoreography) {
    TemporaryDefaults settings;
    CorvanelApp app(settings.store);
    app.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    ASSERT_TRUE(waitUntil([&] { return bool(app.hasRunWiring()); }));
    ClipMaker clips;
    const QString grey =
        clips.make(ClipMaker::Spec().size(160, 90).seconds(6).colour(QColor(60, 60, 60)));
    app.videoModel().editor().addVideoSongs(QUrl::fromLocalFile(grey), 60, false);
    SongEditorWindowManager& editors = app.songEditorManager();
    ASSERT_TRUE(editors.openEditor({app.videoModel().setlist().songs().at(0).id},
                                   SongDetailTab::choreography));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editors.editorWindow()));
    SongEditorViewModel& model = *editors.editorViewModel();
    ASSERT_TRUE(waitUntil([&] { return model.media().songDuration() != 60; }));
    model.editing().addEvent(QStringLiteral("particles")); // 0…2 s
    auto* view = qobject_cast<SongEditorView*>(editors.editorWindow()->content());
    ASSERT_TRUE(view && view->previewPanel()->preview());
    PlayerSurface& preview = view->previewPanel()->preview()->surface();

    // The preview draws every 1/30 s: the first pictures after a seek may be from before it.
    const auto pictureAt = [&](double seconds) {
        model.transport().setPlayheadPosition(seconds);
        model.transport().seek(seconds);
        return nextComposite(preview);
    };
    QImage without;
    ASSERT_TRUE(waitUntil([&] {
        without = pictureAt(5);
        return !without.isNull() &&
               PictureMeasure::rgb(without, without.width() / 2, without.height() / 2)[0] > 40;
    }));
    EXPECT_TRUE(waitUntil([&] {
        const QImage with = pictureAt(1);
        return with.size() == without.size() && PictureMeasure::meanDifference(with, without) > 1;
    }));
    EXPECT_FALSE(app.effectManager().effect<ParticlesOverlayEffect>().isOn())
        << "the stage's effects stay as they were";
    editors.closeEditor();
}
