/*
 * Holds the song's tempo, bar and snapping settings and answers snapping and bar length from them.
 * Setters store before they signal, so a slot reads the new value, and they signal even when
 * nothing changed.
 */
#include "song-editor/timeline/TempoGrid.h"

#include "song-editor/model/EventShapes.h"
#include "triggers/Choreography.h"

#include <algorithm>

TempoGrid::TempoGrid(const Choreography& opened, QObject* parent)
    : QObject(parent), bpm_(opened.bpm), beatsPerBar_(opened.beatsPerBar) {}

void TempoGrid::setBpm(std::optional<double> bpm) {
    bpm_ = bpm ? Choreography::saneBpm(*bpm) : std::nullopt;
    Q_EMIT bpmChanged();
}

void TempoGrid::setBeatsPerBar(int beatsPerBar) {
    beatsPerBar_ = std::max(1, beatsPerBar);
    Q_EMIT beatsPerBarChanged();
}

void TempoGrid::setIsSnapToGrid(bool isSnapping) {
    isSnapToGrid_ = isSnapping;
    Q_EMIT isSnapToGridChanged();
}

void TempoGrid::setGridMode(GridMode mode) {
    gridMode_ = mode;
    Q_EMIT gridModeChanged();
}

double TempoGrid::snapTime(double t) const {
    return EventShapes::snapTime(t, isSnapToGrid_, bpm_);
}

double TempoGrid::barLength() const {
    return EventShapes::barLength(bpm_, beatsPerBar_);
}

void TempoGrid::restore(const Choreography& saved) {
    bpm_ = saved.bpm;
    // Slots run here with the old beats per bar still in place; barLength matches the saved song
    // only from the next signal on.
    Q_EMIT bpmChanged();
    setBeatsPerBar(saved.beatsPerBar);
}
