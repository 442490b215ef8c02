#pragma once

#include "song-editor/timeline/TickRange.h"

#include <QtGlobal>

// How the song's beats lie on the timeline at a zoom: a beat's width in points, how many beats
// there are in the song, and which of them get a mark: every beat when beats lie at least
// `beatGap` apart, else every bar when bars lie at least `barGap` apart, else every fourth bar.
// Fewer than one beat per bar counts as one.
struct BeatSpacing {
    double secondsPerBeat = 0;
    double beatWidth = 0;
    qint64 beatsPerBar = 1;
    qint64 beatCount = 0;
    qint64 step = 1;

    static BeatSpacing of(double bpm, int beatsPerBar, double songDuration, double zoom,
                          double beatGap, double barGap);

    // The beats that get a mark between two x positions.
    TickRange marksWithin(double fromX, double toX) const;
    double x(qint64 beat) const { return double(beat) * beatWidth; }
    bool isBarStart(qint64 beat) const { return beat % beatsPerBar == 0; }
};
