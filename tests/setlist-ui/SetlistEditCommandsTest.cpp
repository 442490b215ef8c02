/*
 * Runs the setlist's edit commands against a real model and undo stack and compares the resulting
 * order of the one-letter songs. A test seeds songs, selects some through the shared selection,
 * runs a command and then undoes it. Calls on model.editor() in between change the setlist without
 * adding a step, which shows how an undo copes with a list that has moved on. An undo takes back
 * its own command's change, leaves later edits in place, and is refused with a log entry when
 * another song holds the note it needs.
 */
#include "setlist-ui/SetlistEditCommands.h"
#include "SidebarModelFixture.h"
#include "setlist-ui/SetlistSelection.h"

#include <QUndoStack>

class SetlistEditCommandsTest : public SidebarModelFixture {
protected:
    // Letters become ids at the time of the call, so setSongs() must run first; a letter without a
    // song puts a null id in the set.
    void select(const QString& letters) { selection.setIDs(idsOf(letters)); }
    // The ASSERT leaves this helper, not the calling test, so the test goes on after a failed
    // undo.
    void undo(int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(undoStack.canUndo());
            undoStack.undo();
        }
    }

    QUndoStack undoStack;
    SetlistSelection selection;
    // Stays below the selection and the stack: members are initialised in the order of
    // declaration, and this one is given both.
    SetlistEditCommands commands{model, selection, &undoStack};
};

TEST_F(SetlistEditCommandsTest, DeleteThenUndoPutsTheSongsBackWithoutTheSelection) {
    setSongs(QStringLiteral("ABCDEF"));
    select(QStringLiteral("BE"));
    commands.deleteSelected();
    EXPECT_EQ(names(), QStringLiteral("ACDF"));
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Delete Songs"));

    undo();
    EXPECT_EQ(names(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(selection.count(), 0);
    // The undone step is on neither side of the stack: it cannot be redone, and nothing older is
    // left to undo.
    EXPECT_FALSE(undoStack.canRedo());
    EXPECT_FALSE(undoStack.canUndo());
}

TEST_F(SetlistEditCommandsTest, MovesThenUndoesOneStepEachAndNeverRedoes) {
    struct Case {
        const char* selected;
        int offset;
        QStringList orders; // after each move
    };
    // With AC moved up, A is already at the top and stays, yet C still passes B. The third move of
    // CD and of B finds the songs at the end of the list and changes nothing.
    const QList<Case> cases{
        {"CD", -1, {"ACDB", "CDAB", "CDAB"}},
        {"AC", -1, {"ACBD"}},
        {"B", +1, {"ACBD", "ACDB", "ACDB"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.selected);
        undoStack.clear();
        setSongs(QStringLiteral("ABCD"));
        select(QLatin1String(row.selected));
        for (const QString& order : row.orders) {
            commands.moveSelection(row.offset);
            EXPECT_EQ(names(), order);
        }
        EXPECT_EQ(undoStack.count(), row.orders.size()); // a step also when nothing moved
        EXPECT_EQ(undoStack.undoText(), QStringLiteral("Reorder Setlist"));
        // The selection holds ids, not rows, so it still names the same songs after they moved.
        EXPECT_EQ(selection.ids(), idsOf(QLatin1String(row.selected)));
        // Walks the orders backwards: after three moves the undos must show orders[1], orders[0]
        // and then ABCD. Undoing a move that was stopped at the edge leaves the order as it is.
        for (qsizetype step = row.orders.size() - 1; step >= 0; --step) {
            undo();
            EXPECT_EQ(names(), step > 0 ? row.orders.at(step - 1) : QStringLiteral("ABCD"));
            EXPECT_FALSE(undoStack.canRedo());
        }
    }
}

// The move gives ACBD, and the later edits make it ZCBDE. Undo must give ZBCDE: B goes back before
// C, while a restored copy of the old list would lose both the Z and the E.
TEST_F(SetlistEditCommandsTest, UndoingAMoveKeepsLaterRenamesAndAddedSongs) {
    setSongs(QStringLiteral("ABCD"));
    select(QStringLiteral("B"));
    commands.moveSelection(+1);
    model.editor().renameSong(idOf('A'), QStringLiteral("Z"));
    model.editor().addGeneratorSong(GeneratorType::spiral, 90, true);
    model.editor().renameSong(model.setlist().songs().last().id, QStringLiteral("E"));

    undo();
    EXPECT_EQ(names(), QStringLiteral("ZBCDE"));
}

// The delete remembers B at position 1 and D at position 3. By the time of the undo the list is
// just A and X: B is refused because X has note 1, and D, whose position lies past the end, is
// appended.
TEST_F(SetlistEditCommandsTest, UndoingADeleteClampsItsPositionsAndRefusesATakenNote) {
    setSongs(QStringLiteral("ABCD"));
    select(QStringLiteral("BD"));
    commands.deleteSelected();
    model.editor().removeSongs(idsOf(QStringLiteral("C"))); // shorter, without a step of its own
    model.editor().addGeneratorSong(GeneratorType::spiral, 1, true); // takes B's note
    model.editor().renameSong(model.setlist().songs().last().id, QStringLiteral("X"));

    undo();
    EXPECT_EQ(names(), QStringLiteral("AXD"));
    EXPECT_TRUE(logMessages().last().contains(QStringLiteral("note 1")));
}

TEST_F(SetlistEditCommandsTest, LoopToggleUndoesItsOwnFlagOrNothingWhenTheSongIsGone) {
    setSongs(QStringLiteral("AB"));
    // Kept in a variable because idOf() finds nothing once A is removed below.
    const QUuid a = idOf('A');
    commands.toggleLoop(a);
    EXPECT_TRUE(model.setlist().song(a)->isLooping);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Toggle Loop"));
    model.editor().toggleLoop(idOf('B')); // without a step: stays
    undo();
    EXPECT_FALSE(model.setlist().song(a)->isLooping);
    EXPECT_TRUE(model.setlist().song(idOf('B'))->isLooping);

    commands.toggleLoop(a);
    model.editor().removeSongs({a});
    // Undoing the toggle of a removed song uses up the step but does not bring the song back.
    undo();
    EXPECT_EQ(names(), QStringLiteral("B"));

    commands.toggleLoop(QUuid::createUuid()); // no such song: no step
    EXPECT_FALSE(undoStack.canUndo());
}

TEST_F(SetlistEditCommandsTest, ANoteEditUndoIsRefusedWhenAnotherSongTookTheOldNote) {
    setSongs(QStringLiteral("AB"));
    commands.changeNote(idOf('A'), 64);
    EXPECT_EQ(undoStack.undoText(), QStringLiteral("Edit Note"));
    commands.changeNote(idOf('A'), 64); // the same note: no step
    EXPECT_EQ(undoStack.count(), 1);
    model.editor().setNote(idOf('B'), 0); // B takes A's old note

    undo();
    EXPECT_EQ(model.setlist().song(idOf('A'))->note, 64);
    EXPECT_TRUE(logMessages().last().startsWith(QStringLiteral("Undo refused")));
    // The history holds its newest entry first, so this is the entry that logMessages() returns
    // last.
    EXPECT_TRUE(model.eventLog().logHistory().first().isError);

    // A refused undo does not block the history: the next edit is recorded and undone as usual.
    commands.changeNote(idOf('B'), 1);
    undo();
    EXPECT_EQ(model.setlist().song(idOf('B'))->note, 0);
}

// The steps refer to songs of the old list, so none of them may survive its replacement.
TEST_F(SetlistEditCommandsTest, ReplacingTheWholeSetlistClearsTheHistory) {
    setSongs(QStringLiteral("ABC"));
    select(QStringLiteral("A"));
    commands.moveSelection(+1);
    commands.deleteSelected();
    ASSERT_EQ(undoStack.count(), 2);
    setSongs(QStringLiteral("XY")); // a project load
    EXPECT_FALSE(undoStack.canUndo());
}

TEST_F(SetlistEditCommandsTest, WithoutAnUndoHistoryTheEditsStand) {
    setSongs(QStringLiteral("ABC"));
    // Shares the fixture's selection but has no stack. C moves up to give ACB and is then deleted,
    // which leaves AB.
    SetlistEditCommands bare(model, selection, nullptr);
    select(QStringLiteral("C"));
    bare.moveSelection(-1);
    bare.deleteSelected();
    bare.toggleLoop(idOf('A'));
    EXPECT_EQ(names(), QStringLiteral("AB"));
    EXPECT_TRUE(model.setlist().song(idOf('A'))->isLooping);
}

// With two songs selected the command does nothing. With one it toggles: the first call arms B and
// the second disarms it.
TEST_F(SetlistEditCommandsTest, ArmingActsOnTheOneSelectedSongOnly) {
    setSongs(QStringLiteral("AB"));
    select(QStringLiteral("AB"));
    commands.toggleArmSelected();
    EXPECT_FALSE(model.arming().armedMappingID());
    select(QStringLiteral("B"));
    commands.toggleArmSelected();
    EXPECT_EQ(model.arming().armedMappingID(), idOf('B'));
    commands.toggleArmSelected();
    EXPECT_FALSE(model.arming().armedMappingID());
}
