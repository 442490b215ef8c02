#pragma once

#include <QColor>
#include <QString>

// What the song editor's toolbar shows for the model's state: the icons that change with it and
// the texts and colours of its controls.
class SongEditorToolbarRules {
public:
    static QString playSymbol(bool isPlaying);
    static QString followSymbol(bool isFollowing);
    static QString followToolTip(bool isFollowing);

    // The preview's loudness when the speaker is clicked: silent, or back to 0.7 (not to the
    // level before the mute).
    static constexpr double unmutedVolume = 0.7;
    static double volumeAfterMuteClick(double volume);
    static QString volumeSymbol(double volume);

    // A detected tempo's confidence (0…1): green above 0.5, orange above 0.25, red below.
    static QColor confidenceColor(double confidence);
    // The confidence dot's help text, with the confidence in whole percent (truncated).
    static QString beatConfidenceMessage(double confidence);

    static QString snapToolTip(bool hasBPM);
    static QString gridModeToolTip(bool hasBPM);
};
