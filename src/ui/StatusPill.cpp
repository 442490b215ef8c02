/*
 * Sizes and paints a one-line status capsule. setStatus stores the text and the flag, then tells
 * the layout that the preferred width may differ and asks for a repaint. sizeHint and paintEvent
 * use the same insets and gap, so a change to one of these has to hold for both.
 */
#include "ui/StatusPill.h"

#include "ui/CapsuleView.h"
#include "ui/StageStyle.h"
#include "ui/StatusDot.h"

#include <QPainter>

namespace {
constexpr int dotSize = StatusDot::dotDiameter;
constexpr int dotGap = 8;
constexpr int horizontalInset = 10;
constexpr int verticalInset = 6;
} // namespace

StatusPill::StatusPill(QWidget* parent) : QWidget(parent) {
    setFont(StageStyle::captionFont());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusPill::setStatus(const QString& text, bool isActive) {
    text_ = text;
    isActive_ = isActive;
    updateGeometry();
    update();
}

QSize StatusPill::sizeHint() const {
    const QFontMetrics metrics(font());
    return {2 * horizontalInset + dotSize + dotGap + metrics.horizontalAdvance(text_),
            2 * verticalInset + std::max(dotSize, metrics.height())};
}

QSize StatusPill::minimumSizeHint() const {
    // Leaves out the text's width, so a tight layout may shrink the pill to dotSize + 28 pixels
    // (two insets of 10 and the gap of 8); paintEvent then shortens the text to what is left.
    return {2 * horizontalInset + dotSize + dotGap, sizeHint().height()};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CapsuleView::paintCapsule(painter, rect());
    StatusDot::paintDot(painter, QPointF(horizontalInset + dotSize / 2.0, height() / 2.0),
                        isActive_ ? StageStyle::green : StageStyle::white35);
    const QRect textRect =
        rect().adjusted(horizontalInset + dotSize + dotGap, 0, -horizontalInset, 0);
    painter.setPen(StageStyle::primaryText);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width()));
}
