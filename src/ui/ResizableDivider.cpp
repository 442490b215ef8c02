/*
 * Paints a band and its grip marks with a brightness that follows one value, highlight_.
 * setHighlighted() starts an animation towards 0 or 1, and each animation step stores the value
 * and asks for a repaint. A press or move does not change the highlight by itself: the owner
 * reacts to the base class's signals and calls setHighlighted().
 */
#include "ui/ResizableDivider.h"

#include "ui/StageStyle.h"

#include <QPainter>

namespace {
constexpr qreal gripLength = 16;
constexpr qreal gripThickness = 1;
constexpr qreal gripSpacing = 2;
constexpr int gripCount = 3;

QColor whiteAt(qreal opacity) {
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}
} // namespace

ResizableDivider::ResizableDivider(bool isVertical, QWidget* parent)
    : DraggableBand(parent), isVertical_(isVertical) {
    // A vertical split stacks its panes, so its divider moves up and down.
    setCursor(isVertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    const auto curve = StageStyle::quick();
    animation_.setDuration(curve.durationMs);
    animation_.setEasingCurve(curve.curve);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        highlight_ = value.toReal();
        update();
    });
}

void ResizableDivider::setHighlighted(bool isHighlighted) {
    // The split view calls this on every drag step; without the early return each pointer move
    // would restart the animation and hold it back.
    if (isHighlighted == isHighlighted_)
        return;
    isHighlighted_ = isHighlighted;
    animation_.stop();
    // Starts from the value now on screen, so a change of direction at 0.4 runs back from 0.4
    // without a jump.
    animation_.setStartValue(highlight_);
    animation_.setEndValue(isHighlighted ? 1.0 : 0.0);
    animation_.start();
}

QColor ResizableDivider::bandColor(qreal highlight) {
    return whiteAt(0.05 + 0.05 * highlight);
}

QColor ResizableDivider::gripColor(qreal highlight) {
    return whiteAt(0.25 + 0.25 * highlight);
}

QList<QRectF> ResizableDivider::gripRects() const {
    // Vertical split: horizontal marks stacked downwards; horizontal split: vertical marks side
    // by side.
    const QSizeF mark =
        isVertical_ ? QSizeF(gripLength, gripThickness) : QSizeF(gripThickness, gripLength);
    // Three marks and two gaps: 3 * 1 + 2 * 2 = 7 pixels. In a band 8 pixels high, the marks of a
    // vertical split start at 0.5, 3.5 and 6.5.
    const qreal along =
        gripCount * (isVertical_ ? mark.height() : mark.width()) + (gripCount - 1) * gripSpacing;
    const QSizeF total = isVertical_ ? QSizeF(mark.width(), along) : QSizeF(along, mark.height());
    QPointF origin = QRectF(rect()).center() - QPointF(total.width() / 2, total.height() / 2);
    QList<QRectF> marks;
    for (int i = 0; i < gripCount; ++i) {
        marks << QRectF(origin, mark);
        origin += isVertical_ ? QPointF(0, mark.height() + gripSpacing)
                              : QPointF(mark.width() + gripSpacing, 0);
    }
    return marks;
}

void ResizableDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), bandColor(highlight_));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gripColor(highlight_));
    for (const QRectF& mark : gripRects())
        painter.drawRoundedRect(mark, gripThickness / 2, gripThickness / 2);
}
