#include "song-editor/inspector/InspectorTimes.h"

#include "song-editor/model/EditorTime.h"

InspectorTimes InspectorTimes::of(double startTime, double duration) {
    return {formatEditorTime(startTime), formatEditorTime(duration),
            formatEditorTime(startTime + duration)};
}
