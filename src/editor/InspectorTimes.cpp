/*
 * Formats a start time, a duration and their sum, the end time.
 */
#include "editor/InspectorTimes.h"

#include "editor/EditorTime.h"

InspectorTimes InspectorTimes::of(double startTime, double duration) {
    return {formatEditorTime(startTime), formatEditorTime(duration),
            formatEditorTime(startTime + duration)};
}
