#pragma once

#include <QRectF>

// Where an event's block lies in the timeline's track area, and which part of it a pointer
// grabs. A block spans the event's time at the zoom, never narrower than 4 points, and sits one
// point inside its track row. While a drag is in progress the block shows its unsnapped
// feedback: a move shifts it, an edge drag moves only that edge.
class EventBlockGeometry {
public:
    static constexpr double minimumWidth = 4;
    static constexpr double collapsedHeight = 42;
    static constexpr double expandedHeight = 118;
    static constexpr double rowInset = 1;
    static constexpr double edgeStripWidth = 8;

    // The part of a block a press lands on: the body moves the event, an edge strip resizes it.
    enum class Grip { body, leadingEdge, trailingEdge };

    // The displacement, in points, of a drag in progress.
    struct DragFeedback {
        double move = 0;
        double leadingEdge = 0;
        double trailingEdge = 0;
    };

    // `trackY` is the top of the event's track row.
    static QRectF rect(double startTime, double duration, double zoom, double trackY,
                       bool isExpanded, DragFeedback feedback);
    // The grip under x (from the block's left edge) of a block `width` wide. On a block too
    // narrow for two whole strips each edge takes half of it.
    static Grip gripAt(double x, double width);
};
