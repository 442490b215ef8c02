/*
 * Chooses how many beats lie between marks so that they don't crowd at the current zoom, and lists
 * the marks within a stretch of x.
 */
#include "song-editor/timeline/BeatSpacing.h"

#include <algorithm>
#include <cmath>

BeatSpacing BeatSpacing::of(double bpm, int beatsPerBar, double songDuration, double zoom,
                            double beatGap, double barGap) {
    BeatSpacing spacing;
    spacing.secondsPerBeat = 60 / bpm;
    spacing.beatWidth = spacing.secondsPerBeat * zoom;
    spacing.beatsPerBar = std::max(beatsPerBar, 1);
    spacing.beatCount = static_cast<qint64>(std::ceil(songDuration / spacing.secondsPerBeat));
    // Starts from every fourth bar and tightens if there is room. At 120 bpm and zoom 20 a beat is
    // 10 wide and a 4-beat bar 40, so gaps of 15 and 30 give a step of 4.
    spacing.step = 4 * spacing.beatsPerBar;
    if (spacing.beatWidth >= beatGap)
        spacing.step = 1;
    else if (spacing.beatWidth * double(spacing.beatsPerBar) >= barGap)
        spacing.step = spacing.beatsPerBar;
    return spacing;
}

TickRange BeatSpacing::marksWithin(double fromX, double toX) const {
    return TickRange::within(beatWidth, step, step, beatCount, fromX, toX);
}
