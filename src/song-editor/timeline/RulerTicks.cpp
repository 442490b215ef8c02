/*
 * Works out the ruler's ticks for a stretch of x, in seconds or in beats. Both ways choose a
 * spacing for the zoom, get the range of indices inside the stretch, and build each tick from its
 * whole index. Multiplying an index, rather than adding up steps, keeps rounding errors from
 * growing along a long song.
 */
#include "song-editor/timeline/RulerTicks.h"

#include "song-editor/timeline/BeatSpacing.h"
#include "song-editor/timeline/TickRange.h"

#include <algorithm>
#include <cmath>

bool RulerTicks::countsBeats(GridMode mode, const std::optional<double>& bpm) {
    return mode == GridMode::beats && bpm && *bpm > 0;
}

double RulerTicks::timeInterval(double zoom) {
    // Relies on the list ascending. At zoom 50, 0.5 s would give 25 points and 1 s gives 50, so
    // the answer is 1.
    for (double interval : timeIntervals)
        if (interval * zoom >= minimumTimeSpacing)
            return interval;
    // Below a zoom of about 0.67 even 60 s takes less than 40 points, and the ticks lie closer
    // than the minimum.
    return timeIntervals.back();
}

QString RulerTicks::label(double seconds) {
    // Fractions are cut, not rounded: 65.9 becomes 65 and reads "1:05".
    const auto whole = static_cast<qint64>(seconds);
    if (whole > 59)
        return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    if (seconds >= 1)
        return QStringLiteral("%1s").arg(whole);
    return QStringLiteral("0.%1").arg(static_cast<int>(seconds * 10));
}

QList<RulerTick> RulerTicks::inSeconds(double zoom, double songDuration, double fromX, double toX) {
    QList<RulerTick> ticks;
    if (songDuration < 0)
        return ticks;
    const double interval = timeInterval(zoom);
    // Labels fall every second below a second, every 5 s at 1 s, every other tick above.
    const qint64 labelStep =
        interval < 1 ? static_cast<qint64>(1 / interval) : (interval == 1 ? 5 : 2);
    const qint64 lastIndex = TickRange::lastIndexWithin(songDuration, interval);
    const TickRange range = TickRange::within(interval * zoom, 1, labelStep, lastIndex, fromX, toX);
    for (qint64 i = range.first; i <= range.last; i += range.step) {
        const double seconds = double(i) * interval;
        // At an interval of 0.25 the label step is 4: index 4 is major and reads "1s", index 5 is
        // minor. Index 0 is always major and reads "0.0".
        const bool isMajor = i % labelStep == 0;
        ticks.append({seconds * zoom, isMajor, isMajor ? label(seconds) : QString()});
    }
    return ticks;
}

QList<RulerTick> RulerTicks::inBeats(double zoom, double songDuration, double bpm, int beatsPerBar,
                                     double fromX, double toX) {
    QList<RulerTick> ticks;
    // Written as a negation so that a NaN tempo is turned away too; bpm <= 0 would let it through.
    if (songDuration < 0 || !(bpm > 0))
        return ticks;
    const BeatSpacing beats = BeatSpacing::of(bpm, beatsPerBar, songDuration, zoom,
                                              minimumBeatSpacing, minimumBarSpacing);
    const TickRange range = beats.marksWithin(fromX, toX);
    for (qint64 beat = range.first; beat <= range.last; beat += range.step) {
        const bool isBarStart = beats.isBarStart(beat);
        QString text;
        // In bars of four, beat 8 opens bar 8 / 4 + 1 = 3 and reads "3|1", or "3" at a wider step.
        // The divisor is the spacing's own beatsPerBar, which is at least one, not the argument,
        // which may be 0.
        if (isBarStart)
            text = QString::number(beat / beats.beatsPerBar + 1) +
                   (beats.step == 1 ? QStringLiteral("|1") : QString());
        ticks.append({beats.x(beat), isBarStart, text});
    }
    return ticks;
}
