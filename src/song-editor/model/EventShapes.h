#pragma once

#include "triggers/Keyframe.h"
#include "triggers/ParameterCurve.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class EffectManager;
struct CameraPreset;

// The arithmetic of the song editor's events, free of the editor's state: snapping, the length
// of new events, and the curves new events start with.
namespace EventShapes {

// The shortest event an edit leaves.
inline constexpr double minimumEventDuration = 0.1;
// The length of a new event when the song has no tempo.
inline constexpr double defaultEventLength = 2.0;

// `t` rounded to whole beats (halves away from zero) when snapping is on with a tempo above 0;
// otherwise `t` as it is.
double snapTime(double t, bool isSnapToGrid, std::optional<double> bpm);
// One bar (60 / bpm × beatsPerBar) with a tempo above 0, else 2 s.
double barLength(std::optional<double> bpm, int beatsPerBar);
// A new event of `length` at the playhead: as long as fits before the song's end, but at least
// 0.1 s.
double fittedDuration(double length, double songDuration, double playheadPosition);

// A value kept within 0…1.
double clampUnit(double value);
float clampUnit(float value);
// Keyframes in ascending position; equal positions keep their order.
void sortKeyframes(QList<Keyframe>& keyframes);

// One curve per parameter of the effect, in the effect's order, each from keyframesFor(the
// parameter's ID). None when the manager is missing or has no such effect.
QList<ParameterCurve>
curvesForEffect(const EffectManager* effects, const QString& effectID,
                const std::function<QList<Keyframe>(const QString& parameterID)>& keyframesFor);

// The keyframes of a MIDI effect preset's envelope over an event of `duration` seconds at
// level `value`: an attack ramp from 0, the sustained level (sustain × value) and a release
// ramp to 0, each only when it is shorter than the event.
QList<Keyframe> envelopeKeyframes(double attack, double sustain, double release, double duration,
                                  float value);

// The camera effect's parameter IDs, with the value a camera preset gives each.
QList<std::pair<QString, float>> cameraPresetValues(const CameraPreset& preset);

} // namespace EventShapes
