/*
 * Maps the playing and following flags to icon names and a tooltip. The icon is a pause sign while
 * playing, and a closed lock while following.
 */
#include "editor/SongEditorToolbarRules.h"

QString SongEditorToolbarRules::playSymbol(bool isPlaying) {
    return isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString SongEditorToolbarRules::followSymbol(bool isFollowing) {
    return isFollowing ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
}

QString SongEditorToolbarRules::followToolTip(bool isFollowing) {
    return isFollowing ? QStringLiteral("Following playhead (click to unlock)")
                       : QStringLiteral("Not following playhead (click to follow)");
}
