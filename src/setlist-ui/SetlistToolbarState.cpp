/*
 * Works out the button states and move tooltips from four plain values, so the rules need no
 * widget or setlist.
 */
#include "setlist-ui/SetlistToolbarState.h"

#include "setlist-ui/SetlistSearch.h"

SetlistToolbarState SetlistToolbarState::of(qsizetype selectedCount, const QString& searchText,
                                            bool isSelectedSongPlaying, bool takesEdits) {
    const bool isSearchEmpty = SetlistSearch::isEmpty(searchText);
    SetlistToolbarState state;
    state.canArm = selectedCount == 1 && !isSelectedSongPlaying;
    state.canMove = selectedCount > 0 && isSearchEmpty && takesEdits;
    state.canDelete = selectedCount > 0 && takesEdits;
    // The tooltip depends on the search alone: with nothing selected, the disabled button still
    // names its shortcut.
    state.moveUpHelp = isSearchEmpty ? moveUpToolTip : clearSearchToolTip;
    state.moveDownHelp = isSearchEmpty ? moveDownToolTip : clearSearchToolTip;
    return state;
}
