/*
 * Builds each pictogram as a single path and fills it with one colour. The widget's paint event
 * and the public static paint() go through the same code, so a symbol looks alike as a widget or
 * drawn inside another one. Coordinates are fractions of a square fitted to the target box, which
 * makes the shapes independent of size.
 */
#include "ui/StageSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace {

// Turns a line into the closed outline of its thick stroke. The symbols are filled without a pen,
// and only an area can be cut out of another shape.
QPainterPath stroked(const QPainterPath& line, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath circle(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

// A filled outline with a glyph cut out of it, so that the backdrop shows through the glyph.
QPainterPath knockedOut(const QPainterPath& outline, const QPainterPath& glyph) {
    return outline.subtracted(glyph);
}

QPainterPath symbolPath(const QRectF& box, StageSymbol::Shape shape) {
    // The largest square centred in the box keeps symbols from stretching: a box of 40 by 20 gives
    // s = 20 and a square that starts 10 from the left.
    const qreal s = std::min(box.width(), box.height());
    const QRectF square(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    const QPointF c = square.center();
    auto at = [&](qreal x, qreal y) { return square.topLeft() + QPointF(x * s, y * s); };
    const qreal line = s * 0.12;

    switch (shape) {
    case StageSymbol::Shape::infoCircleFill: {
        QPainterPath glyph;
        glyph.addEllipse(at(0.5, 0.3), line * 0.75, line * 0.75);
        QPainterPath stem;
        stem.moveTo(at(0.5, 0.45));
        stem.lineTo(at(0.5, 0.72));
        glyph.addPath(stroked(stem, line));
        return knockedOut(circle(square), glyph);
    }
    case StageSymbol::Shape::checkmarkCircleFill: {
        QPainterPath tick;
        tick.moveTo(at(0.3, 0.52));
        tick.lineTo(at(0.44, 0.66));
        tick.lineTo(at(0.7, 0.36));
        return knockedOut(circle(square), stroked(tick, line));
    }
    case StageSymbol::Shape::exclamationmarkTriangleFill: {
        QPainterPath triangle;
        // The corners stay clear of the square's edge because the outline below adds half its
        // width, 0.04, all round: the base moves from 0.88 to 0.92 and the left corner from 0.05
        // to 0.01.
        triangle.moveTo(at(0.5, 0.1));
        triangle.lineTo(at(0.95, 0.88));
        triangle.lineTo(at(0.05, 0.88));
        triangle.closeSubpath();
        // Round the corners by growing the triangle with a round-joined outline.
        triangle = triangle.united(stroked(triangle, s * 0.08));
        QPainterPath mark;
        mark.moveTo(at(0.5, 0.38));
        mark.lineTo(at(0.5, 0.6));
        QPainterPath glyph = stroked(mark, line);
        glyph.addEllipse(at(0.5, 0.74), line * 0.65, line * 0.65);
        return knockedOut(triangle, glyph);
    }
    case StageSymbol::Shape::xmarkOctagonFill: {
        QPainterPath octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees and stepping by 45 puts flat sides at the top, bottom, left
            // and right instead of points.
            const qreal angle = M_PI / 8 + i * M_PI / 4;
            const QPointF corner = c + QPointF(std::cos(angle), std::sin(angle)) * (s / 2);
            i == 0 ? octagon.moveTo(corner) : octagon.lineTo(corner);
        }
        octagon.closeSubpath();
        QPainterPath cross;
        cross.moveTo(at(0.34, 0.34));
        cross.lineTo(at(0.66, 0.66));
        // A second moveTo starts a separate line, so the two arms of the cross are not joined at
        // their ends.
        cross.moveTo(at(0.66, 0.34));
        cross.lineTo(at(0.34, 0.66));
        return knockedOut(octagon, stroked(cross, line));
    }
    // The tiles keep gaps of 0.06 between them. Overlapping ones would show holes, as a path fills
    // by the odd-even rule by default.
    case StageSymbol::Shape::rectangle3Offgrid: {
        QPainterPath tiles;
        const qreal r = s * 0.06;
        tiles.addRoundedRect(QRectF(at(0.04, 0.14), QSizeF(s * 0.52, s * 0.42)), r, r);
        tiles.addRoundedRect(QRectF(at(0.62, 0.2), QSizeF(s * 0.34, s * 0.3)), r, r);
        tiles.addRoundedRect(QRectF(at(0.3, 0.62), QSizeF(s * 0.46, s * 0.26)), r, r);
        return tiles;
    }
    }
    // Reached only by a value outside the enumeration; the empty path then draws nothing.
    return {};
}

} // namespace

// The side is rounded up to whole pixels: a font size of 13 gives 15.6, so 16.
StageSymbol::StageSymbol(Shape shape, const QColor& color, int fontPixelSize, QWidget* parent)
    : QWidget(parent), shape_(shape), color_(color), side_(int(std::ceil(fontPixelSize * 1.2))) {
    setFixedSize(sizeHint());
}

QSize StageSymbol::sizeHint() const {
    return {side_, side_};
}

void StageSymbol::paint(QPainter& painter, const QRectF& box, Shape shape, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(symbolPath(box, shape));
    painter.restore();
}

void StageSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), shape_, color_);
}
