#pragma once

#include <QColor>
#include <QString>

// What the Stage tab shows for the idle image and for the wait before the first playback: the
// status line, which buttons apply, and the state row's words.
class StageAppearanceRules {
public:
    struct Status {
        QString text;
        QString symbol;
        QColor color;
    };

    // "Image loaded" or "No image set"; "Clear Image" shows only with an image.
    static Status imageStatus(bool hasImage);
    static bool showsClearButton(bool hasImage) { return hasImage; }
    // The state row shows only while the logo waits for the first playback.
    static bool showsStateRow(bool showFallbackAfterFirstPlay) {
        return showFallbackAfterFirstPlay;
    }
    // "Logo Active" once a song has played, else "Waiting for start"; "Reset State" only with
    // the former.
    static Status playState(bool hasPlayedAtLeastOnce);
    static bool showsResetButton(bool hasPlayedAtLeastOnce) { return hasPlayedAtLeastOnce; }
};
