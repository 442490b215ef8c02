#pragma once

#include "song-editor/timeline/GridMode.h"

#include <QObject>

#include <optional>

struct Choreography;

// The song's tempo as the editor edits it, and how the timeline's grid uses it: the beats per
// minute and per bar (written into the choreography only when the editor saves), whether drags
// snap to whole beats, and whether the ruler and grid count seconds or beats.
class TempoGrid : public QObject {
    Q_OBJECT

public:
    // The tempo of the opened choreography.
    explicit TempoGrid(const Choreography& opened, QObject* parent = nullptr);

    const std::optional<double>& bpm() const { return bpm_; }
    // Kept within 1…999 when set.
    void setBpm(std::optional<double> bpm);
    bool hasBPM() const { return bpm_ && *bpm_ != 0; }
    int beatsPerBar() const { return beatsPerBar_; }
    // At least 1.
    void setBeatsPerBar(int beatsPerBar);
    bool isSnapToGrid() const { return isSnapToGrid_; }
    void setIsSnapToGrid(bool isSnapping);
    GridMode gridMode() const { return gridMode_; }
    void setGridMode(GridMode mode);

    // A whole-beat span when snapping is on with a tempo; otherwise the span as it is.
    double snapTime(double t) const;
    // One bar at the tempo, or 2 s without one: the length of a new event.
    double barLength() const;
    // The tempo of the choreography as it was saved, as it is (a revert).
    void restore(const Choreography& saved);

Q_SIGNALS:
    void bpmChanged();
    void beatsPerBarChanged();
    void isSnapToGridChanged();
    void gridModeChanged();

private:
    std::optional<double> bpm_;
    int beatsPerBar_ = 4;
    bool isSnapToGrid_ = false;
    GridMode gridMode_ = GridMode::time;
};
