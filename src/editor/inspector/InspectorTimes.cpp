/*
 * Formats a start time, a duration and the end they add up to.
 */
#include "editor/inspector/InspectorTimes.h"

#include "editor/model/EditorTime.h"

InspectorTimes InspectorTimes::of(double startTime, double duration) {
    return {formatEditorTime(startTime), formatEditorTime(duration),
            formatEditorTime(startTime + duration)};
}
