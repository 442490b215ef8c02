/*
 * Pure functions that turn flags and numbers of the editor's state into icon names, texts, colours
 * and the next volume for the toolbar. Nothing is kept between calls, so a caller has to ask again
 * when the state changes. The colour and the message for a confidence test the limits 0.5 and 0.25
 * separately; a limit changed in one has to be changed in the other.
 */
#include "song-editor/SongEditorToolbarRules.h"

#include "ui/StageStyle.h"

#include <cmath>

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

// The volume itself tells whether the sound is muted: a click at 0.3 gives 0, and the next click
// gives 0.7.
double SongEditorToolbarRules::volumeAfterMuteClick(double volume) {
    return volume > 0 ? 0 : unmutedVolume;
}

QString SongEditorToolbarRules::volumeSymbol(double volume) {
    return volume > 0 ? QStringLiteral("speaker.wave.2.fill")
                      : QStringLiteral("speaker.slash.fill");
}

QColor SongEditorToolbarRules::confidenceColor(double confidence) {
    if (confidence > 0.5)
        return StageStyle::green;
    if (confidence > 0.25)
        return StageStyle::orange;
    return StageStyle::red;
}

QString SongEditorToolbarRules::beatConfidenceMessage(double confidence) {
    // The product is truncated as it stands: 0.57 × 100 lies just below 57 and reads 56.
    const QString percent = QString::number(static_cast<long long>(std::trunc(confidence * 100)));
    // The limits test the full value, not the truncated percent: 0.505 reads "confident (50%)",
    // while exactly 0.5 reads "uncertain (50%)".
    if (confidence > 0.5)
        return QStringLiteral("Beat detection: confident (%1%)").arg(percent);
    if (confidence > 0.25)
        return QStringLiteral("Beat detection: uncertain (%1%) \u2013 verify manually")
            .arg(percent);
    return QStringLiteral("Beat detection: low confidence (%1%) \u2013 set BPM manually")
        .arg(percent);
}

QString SongEditorToolbarRules::snapToolTip(bool hasBPM) {
    return hasBPM ? QStringLiteral("Snap events to beat grid")
                  : QStringLiteral("Set a BPM value first to enable grid snapping");
}

QString SongEditorToolbarRules::gridModeToolTip(bool hasBPM) {
    return hasBPM ? QStringLiteral("Switch between time-based and beat-based grid")
                  : QStringLiteral("Set a BPM value to enable beat grid");
}
