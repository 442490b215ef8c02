/*
 * Checks, row by row, which toolbar commands are enabled for a selection size, a search text, a
 * playing song and a setlist that may refuse edits. Arming needs exactly one song that is not
 * playing, but no editable setlist. Deleting needs a selection and an editable setlist, and moving
 * also needs an empty search.
 */
#include "setlist-ui/SetlistToolbarState.h"

#include <gtest/gtest.h>

TEST(SetlistToolbarStateTest, EnablesEachCommandForItsSelectionSearchAndTheSetlistsEdits) {
    using S = SetlistToolbarState;
    struct Case {
        const char* name;
        qsizetype selected;
        const char* search;
        bool isPlaying;
        bool takesEdits;
        bool canArm, canMove, canDelete;
        QString moveHelp;
    };
    const QList<Case> cases{
        {"nothing selected", 0, "", false, true, false, false, false, S::moveUpToolTip},
        {"one song", 1, "", false, true, true, true, true, S::moveUpToolTip},
        {"the playing song", 1, "", true, true, false, true, true, S::moveUpToolTip},
        {"two songs", 2, "", false, true, false, true, true, S::moveUpToolTip},
        {"a search of spaces", 2, "   ", false, true, false, true, true, S::moveUpToolTip},
        {"a search", 1, "intro", false, true, true, false, true, S::clearSearchToolTip},
        {"a project being read", 1, "", false, false, true, false, false, S::moveUpToolTip},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const S state =
            S::of(row.selected, QString::fromLatin1(row.search), row.isPlaying, row.takesEdits);
        EXPECT_EQ(state.canArm, row.canArm);
        EXPECT_EQ(state.canMove, row.canMove);
        EXPECT_EQ(state.canDelete, row.canDelete);
        EXPECT_EQ(state.moveUpHelp, row.moveHelp);
        // Both move buttons explain themselves alike: during a search they share the hint to clear
        // it, otherwise each has its own tip.
        EXPECT_EQ(state.moveDownHelp,
                  row.moveHelp == S::moveUpToolTip ? S::moveDownToolTip : S::clearSearchToolTip);
    }
}
