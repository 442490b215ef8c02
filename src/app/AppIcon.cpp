/*
 * Paints the icon from back to front: a dark vertical gradient, an accent glow, a pale beam and a
 * bright ring. Lengths are fractions of the side, so one drawing serves any size. The multi-size
 * icon repeats that drawing once per size instead of scaling one picture.
 */
#include "app/AppIcon.h"

#include "ui/StageStyle.h"

#include <QPainter>
#include <QPainterPath>

QImage AppIcon::image(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show outside the tile's rounded
    // corners.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;

    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(34, 44, 62));
    fill.setColorAt(1, QColor(8, 10, 16));
    painter.fillPath(tile, fill);

    QRadialGradient glow(QPointF(s * 0.5, s * 0.42), s * 0.5);
    QColor glowColor = StageStyle::accent;
    glowColor.setAlphaF(0.55f);
    glow.setColorAt(0, glowColor);
    glow.setColorAt(1, Qt::transparent);
    // Filled through the tile's path, so the glow stops at the rounded corners too.
    painter.fillPath(tile, glow);

    // The beam: a soft wedge from the ring down to the tile's lower edge.
    QPainterPath beam;
    beam.moveTo(s * 0.44, s * 0.5);
    beam.lineTo(s * 0.56, s * 0.5);
    beam.lineTo(s * 0.82, s * 0.92);
    beam.lineTo(s * 0.18, s * 0.92);
    beam.closeSubpath();
    QLinearGradient beamFill(0, s * 0.5, 0, s * 0.92);
    beamFill.setColorAt(0, QColor(255, 255, 255, 120));
    beamFill.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(beam.intersected(tile), beamFill);

    // The pen straddles the circle's edge: at side 100 the radius is 14 and the pen 7 wide, so the
    // ring covers 10.5 to 17.5 from the centre.
    QPen ring(StageStyle::accent.lighter(150), s * 0.07);
    painter.setPen(ring);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(QPointF(s * 0.5, s * 0.38), s * 0.14, s * 0.14);
    return image;
}

QIcon AppIcon::icon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(image(side)));
    return icon;
}
