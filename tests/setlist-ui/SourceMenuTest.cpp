/*
 * Drives the first action of a song's source menu with scripted file panel answers. A chosen video
 * must reach the song, the videoChosen signal and the undo stack, while a cancelled panel must
 * send no signal and push no command.
 */
#include "setlist-ui/SourceMenu.h"

#include "SidebarModelFixture.h"
#include "setlist-ui/SetlistEditCommands.h"
#include "setlist-ui/SetlistMenus.h"
#include "setlist-ui/SetlistSelection.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"

#include <QFile>
#include <QUndoStack>

class SourceMenuTest : public SidebarModelFixture {
protected:
    CustomShaderManager customShaders;
    ISFShaderManager isfShaders;
    SetlistMenus menus{customShaders, isfShaders};
    QUndoStack undoStack;
    SetlistSelection selection;
    SetlistEditCommands commands{model, selection, &undoStack};
};

TEST_F(SourceMenuTest, ChoosingAVideoGivesTheSongTheFileAndTellsIt) {
    setSongs(QStringLiteral("A"));
    // A copy taken before the choice, so its id can be compared with the one the signal carries
    // later.
    const Song song = model.setlist().songs().first();
    QFile file(dir.filePath(QStringLiteral("new.mov")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("video");
    file.close();
    const QUrl url = QUrl::fromLocalFile(file.fileName());
    SourceMenu menu(commands, menus, *dialogs, song);
    QList<AddedVideo> chosen;
    QObject::connect(&menu, &SourceMenu::videoChosen,
                     [&](const AddedVideo& video) { chosen << video; });

    // The answers are used in order, one for each time the action is triggered: first the cancel,
    // then the file. Swapping them would break the checks between the two triggers.
    dialogs->answers = {std::nullopt, url};
    menu.actions().first()->trigger(); // cancelled: nothing
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(undoStack.count(), 0);
    menu.actions().first()->trigger();

    EXPECT_EQ(model.setlist().songs().first().url, url);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].url, url);
    EXPECT_EQ(chosen[0].songID, song.id);
    undoStack.undo(); // the generator it was
    EXPECT_EQ(model.setlist().songs().first().generatorType, GeneratorType::plasma);
}
