/*
 * Paints a capsule behind the widgets that callers add to row(). The painting is static, so it
 * works for other widgets too.
 */
#include "ui/CapsuleView.h"

#include "ui/StageStyle.h"

#include <QHBoxLayout>
#include <QPainter>

CapsuleView::CapsuleView(int horizontalPadding, int verticalPadding, int spacing, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding,
                             verticalPadding);
    row_->setSpacing(spacing);
    // The capsule keeps to the size of its row; a surrounding layout neither stretches nor
    // squeezes it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, rect());
}

void CapsuleView::paintCapsule(QPainter& painter, const QRectF& rect) {
    // Half a unit in, so the outline, 1 wide, stays inside the rectangle. A height of 24 leaves 23
    // and a radius of 11.5, which makes the ends half circles.
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = shape.height() / 2;
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.setBrush(StageStyle::white06b);
    painter.drawRoundedRect(shape, radius, radius);
}
