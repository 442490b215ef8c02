#pragma once

#include <QString>

// The three read-only times the inspector shows for an event: where it starts, how long it
// lasts and where it ends, each as the editor's time label (tenths truncated).
struct InspectorTimes {
    QString start;
    QString duration;
    QString end;

    static InspectorTimes of(double startTime, double duration);

    bool operator==(const InspectorTimes&) const = default;
};
