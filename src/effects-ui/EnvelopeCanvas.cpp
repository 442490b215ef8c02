/*
 * Draws an envelope from its own copy; setEnvelope only schedules a repaint, and the points are
 * computed for the widget's size at that moment.
 */
#include "effects-ui/EnvelopeCanvas.h"

#include "effects-ui/EnvelopeShape.h"
#include "ui/StageStyle.h"

#include <QPainter>
#include <QPainterPath>

EnvelopeCanvas::EnvelopeCanvas(QWidget* parent) : QWidget(parent) {}

void EnvelopeCanvas::setEnvelope(const EffectEnvelope& envelope) {
    envelope_ = envelope;
    update();
}

void EnvelopeCanvas::paintEvent(QPaintEvent*) {
    const QList<QPointF> points = EnvelopeShape::envelopePoints(envelope_, width(), height());
    QPainterPath curve;
    curve.addPolygon(QPolygonF(points));
    // The area is a copy that gets closed along the bottom edge; the curve stays open, so its
    // stroke has no sides or base.
    QPainterPath area = curve;
    area.lineTo(width(), height());
    area.lineTo(0, height());
    area.closeSubpath();
    area.setFillRule(Qt::WindingFill);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = StageStyle::softRed;
    fill.setAlphaF(0.2f);
    painter.fillPath(area, fill);
    QColor stroke = StageStyle::softRed;
    stroke.setAlphaF(0.7f);
    painter.strokePath(curve, QPen(stroke, 1.5));
}
