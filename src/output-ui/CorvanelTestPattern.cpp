/*
 * Paints the pattern in layers, back to front, so the frames cross the grid and the labels cover
 * whatever lies behind them. Positions follow from the given size, while pen widths, fonts and
 * label padding are fixed. The painter's state is saved at the start and restored at the end.
 */
#include "output-ui/CorvanelTestPattern.h"

#include "ui/StageStyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace CorvanelTestPattern {

namespace {

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// A label padded on every side on black at 80 %, centred on `centre`.
QRectF paintLabel(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                  double padding, const QPointF& centre) {
    const QFontMetricsF metrics(font);
    const QSizeF box(metrics.horizontalAdvance(text) + 2 * padding, metrics.height() + 2 * padding);
    const QRectF rect(centre - QPointF(box.width() / 2, box.height() / 2), box);
    painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, 0.8f));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
    return rect;
}

} // namespace

void paint(QPainter& painter, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    painter.save();
    // Without antialiasing the lines keep hard edges; only the text is smoothed, further down.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    // Ellipses and rectangles drawn below must be outlines; a brush would fill them over the grid.
    painter.setBrush(Qt::NoBrush);

    painter.setPen(strokePen(StageStyle::white20, 1));
    for (int k = 1; k <= 9; ++k)
        painter.drawLine(QPointF(w * k / 10, 0), QPointF(w * k / 10, h));
    for (int k = 1; k <= 9; ++k)
        painter.drawLine(QPointF(0, h * k / 10), QPointF(w, h * k / 10));

    painter.setPen(strokePen(withAlpha(StageStyle::accent, 0.4), 2));
    painter.drawLine(QPointF(0, 0), QPointF(w, h));
    painter.drawLine(QPointF(w, 0), QPointF(0, h));

    painter.setPen(strokePen(Qt::white, 2));
    // Both radii come from the height, so the circle is round at any aspect ratio and half as tall
    // as the picture.
    painter.drawEllipse(QPointF(w / 2, h / 2), h / 4, h / 4);

    painter.setPen(strokePen(StageStyle::red, 4));
    // The pen is centred on the rectangle's edge, so an inset of 2 makes the 4-wide line cover 0
    // to 4, right up to the border.
    painter.drawRect(QRectF(2, 2, w - 4, h - 4));

    // The same inset is used on all four sides: at 1920 × 1080 it is 96, vertically too.
    const double safeInset = w * 0.05;
    painter.setPen(strokePen(StageStyle::green, 2));
    painter.drawRect(QRectF(safeInset, safeInset, w - 2 * safeInset, h - 2 * safeInset));

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont titleFont = StageStyle::monospacedFont(24, QFont::Bold);
    const QFont subtitleFont = StageStyle::monospacedFont(12);
    // The 16 and the 8 below are twice the paddings passed to paintLabel(), so these heights equal
    // the boxes it draws; change them together.
    const double titleHeight = QFontMetricsF(titleFont).height() + 16;
    const double subtitleHeight = QFontMetricsF(subtitleFont).height() + 8;
    // Centres both labels and the gap of 4 as one block: heights of 44 and 24 make 72, so the
    // block starts 36 above the middle.
    const double top = h / 2 - (titleHeight + 4 + subtitleHeight) / 2;
    paintLabel(painter, QStringLiteral("CORVANEL CALIBRATION"), titleFont, Qt::white, 8,
               QPointF(w / 2, top + titleHeight / 2));
    paintLabel(painter, QStringLiteral("CHECK CORNERS & GEOMETRY"), subtitleFont,
               StageStyle::accent, 4, QPointF(w / 2, top + titleHeight + 4 + subtitleHeight / 2));
    painter.restore();
}

} // namespace CorvanelTestPattern
