/*
 * Draws the playhead from an x and a vertical span and tells which area that touches; with no
 * state kept, the two agree only when given the same values.
 */
#include "song-editor/timeline/Playhead.h"

#include "ui/StageStyle.h"

#include <QPainter>

QPolygonF Playhead::handleShape(const QRectF& rect) {
    return QPolygonF{{rect.topLeft(), rect.topRight(), QPointF(rect.center().x(), rect.bottom())}};
}

QRectF Playhead::paintedArea(double x, double top, double bottom) {
    // The handle is the widest part and sets the width, with a point to spare on each side for
    // smoothed edges: x 100 gives 93 to 107.
    return {x - handleWidth / 2 - 1, top, handleWidth + 2, bottom - top};
}

void Playhead::paintLine(QPainter& painter, double x, double top, double bottom) {
    painter.fillRect(QRectF(x - lineWidth / 2, top, lineWidth, bottom - top), StageStyle::red);
}

void Playhead::paintWithHandle(QPainter& painter, double x, double top, double bottom) {
    paintLine(painter, x, top, bottom);
    // Keeps the hint, pen and brush from reaching the caller's later drawing. paintLine changes no
    // painter state, as fillRect is given its colour.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StageStyle::red);
    painter.drawPolygon(handleShape(QRectF(x - handleWidth / 2, top, handleWidth, handleHeight)));
    painter.restore();
}
