#pragma once

#include <QRectF>
#include <QSizeF>

// Where the timeline's pictures go: each thumbnail covers the two seconds from its time on, a
// frame 2 × zoom wide and as high as the strip; a picture fills its frame with its aspect kept,
// cropped evenly on the sides that overflow. The hover picture sits centred over the pointer,
// 4 points below the top of the track area (its left edge may lie left of the timeline).
namespace ThumbnailStripLayout {

// The frame of the thumbnail made for `time` seconds.
QRectF frame(double time, double zoomLevel, double stripHeight);

// The part of a picture of `imageSize` that fills a frame of `frameSize` with its aspect kept.
QRectF fillSource(QSizeF imageSize, QSizeF frameSize);

// The hover picture's top-left corner for the pointer at `mouseX` in the timeline's content.
QPointF hoverTopLeft(double mouseX, double thumbWidth);

} // namespace ThumbnailStripLayout
