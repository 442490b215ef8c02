#pragma once

#include "song-editor/timeline/GridMode.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// One tick of the timeline's ruler: a long major tick carries a label, a short minor one none.
struct RulerTick {
    double x = 0;
    bool isMajor = false;
    QString label;

    bool operator==(const RulerTick&) const = default;
};

// The ticks of the timeline's ruler between two x positions (the part a paint needs), counting
// in seconds or in bars and beats. In seconds the tick interval is the first of a fixed list
// whose ticks lie at least 40 points apart; in beats every beat, every bar or every fourth bar
// gets a tick, by how far apart they lie.
class RulerTicks {
public:
    static constexpr std::array<double, 10> timeIntervals{0.1, 0.25, 0.5, 1, 2, 5, 10, 15, 30, 60};
    static constexpr double minimumTimeSpacing = 40;
    static constexpr double minimumBeatSpacing = 20;
    static constexpr double minimumBarSpacing = 40;

    // Beats are counted only in the beats grid mode with a positive tempo.
    static bool countsBeats(GridMode mode, const std::optional<double>& bpm);
    // Seconds between ticks at the zoom (points per second).
    static double timeInterval(double zoom);
    // A time tick's label: "0.5" below a second, "5s" below a minute, "1:15" from then on.
    static QString label(double seconds);

    static QList<RulerTick> inSeconds(double zoom, double songDuration, double fromX, double toX);
    // A bar number labels each bar's first beat, with "|1" when every beat has a tick. Fewer
    // than one beat per bar counts as one.
    static QList<RulerTick> inBeats(double zoom, double songDuration, double bpm, int beatsPerBar,
                                    double fromX, double toX);
};
