/*
 * Triggers the source menu's first action with scripted dialog answers and checks that a chosen
 * video replaces the song's file and is announced through videoChosen.
 */
#include "sidebar/SourceMenu.h"

#include "SidebarModelFixture.h"
#include "playback/SetlistEditor.h"

#include <QFile>

using SourceMenuTest = SidebarModelFixture;

TEST_F(SourceMenuTest, ChoosingAVideoGivesTheSongTheFileAndTellsIt) {
    setSongs(QStringLiteral("A"));
    // Copied first, so its id can be compared after the edit.
    const Song song = model.setlist().songs().first();
    QFile file(dir.filePath(QStringLiteral("new.mov")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("video");
    file.close();
    const QUrl url = QUrl::fromLocalFile(file.fileName());
    SourceMenu menu(model.editor(), *dialogs, song);
    QList<AddedVideo> chosen;
    QObject::connect(&menu, &SourceMenu::videoChosen,
                     [&](const AddedVideo& video) { chosen << video; });

    // Used in order: the first trigger gets the cancel, the second the file.
    dialogs->answers = {std::nullopt, url};
    menu.actions().first()->trigger(); // cancelled: nothing
    EXPECT_TRUE(chosen.isEmpty());
    menu.actions().first()->trigger();

    EXPECT_EQ(model.setlist().songs().first().url, url);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].url, url);
    EXPECT_EQ(chosen[0].songID, song.id);
}
