/*
 * Pure geometry for the timeline's pictures. Frames and the hover corner are in content points,
 * the crop in the image's own pixels.
 */
#include "song-editor/timeline/ThumbnailStripLayout.h"

#include "song-editor/model/ThumbnailStripProvider.h"

QRectF ThumbnailStripLayout::frame(double time, double zoomLevel, double stripHeight) {
    return QRectF(time * zoomLevel, 0, ThumbnailStripProvider::intervalSeconds * zoomLevel,
                  stripHeight);
}

QRectF ThumbnailStripLayout::fillSource(QSizeF imageSize, QSizeF frameSize) {
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return QRectF(QPointF(0, 0), imageSize);
    // The largest area of the frame's shape that fits in the image: 160 × 90 for a frame of 80 ×
    // 40 keeps 160 × 80, starting 5 down.
    const QSizeF kept = frameSize.scaled(imageSize, Qt::KeepAspectRatio);
    return QRectF(
        QPointF((imageSize.width() - kept.width()) / 2, (imageSize.height() - kept.height()) / 2),
        kept);
}

QPointF ThumbnailStripLayout::hoverTopLeft(double mouseX, double thumbWidth) {
    return QPointF(mouseX - thumbWidth * 0.5, 4);
}
