/*
 * Computes a block's rectangle from its times, the zoom and the running drag, and sorts a press on
 * it into body or edge.
 */
#include "song-editor/timeline/EventBlockGeometry.h"

#include <algorithm>

QRectF EventBlockGeometry::rect(double startTime, double duration, double zoom, double trackY,
                                bool isExpanded, DragFeedback feedback) {
    // The minimum applies before the feedback too, so an edge drag starts from the width on
    // screen: 1 s at zoom 2 rests at 4 points, and pulling the trailing edge by 6 gives 10, not 8.
    const double restingWidth = std::max(duration * zoom, minimumWidth);
    const double width =
        std::max(restingWidth + feedback.trailingEdge - feedback.leadingEdge, minimumWidth);
    const double x = startTime * zoom + feedback.move + feedback.leadingEdge;
    return {x, trackY + rowInset, width, isExpanded ? expandedHeight : collapsedHeight};
}

EventBlockGeometry::Grip EventBlockGeometry::gripAt(double x, double width) {
    const double strip = std::min(edgeStripWidth, width / 2);
    if (x < strip)
        return Grip::leadingEdge;
    if (x >= width - strip)
        return Grip::trailingEdge;
    return Grip::body;
}
