#pragma once

#include "triggers/Keyframe.h"

#include <optional>

struct ParameterCurve;

// Where the curve editor's "Add Point" puts a new keyframe. Beside a selected keyframe of the
// curve: halfway to the next one, or to the previous one when the selected is the last, or
// 0.1 further along at the same value when it is the only one. Without a selection in the curve
// (or with an index the curve does not have): at position 0.5 with the curve's value halfway
// through the event. The position may lie beyond 1; the model clamps it.
namespace AddPointRule {

// `selectedIndex` is the selected keyframe's index when this curve holds the selection.
Keyframe point(const ParameterCurve& curve, double eventDuration, std::optional<int> selectedIndex);

} // namespace AddPointRule
