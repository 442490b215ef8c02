/*
 * Paints a rounded capsule with a state dot and one line of text. The size hints and the painting
 * share the same inset constants, so a change to one of them moves both. A new status asks for a
 * new layout as well as a repaint, because the preferred width follows the text.
 */
#include "sidebar/StatusPill.h"

#include "ui/StageStyle.h"

#include <QPainter>

namespace {
constexpr int dotSize = 8;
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
    // Without text the width is 2 × 10 + 8 + 8 = 36; a text 50 wide makes it 86.
    return {2 * horizontalInset + dotSize + dotGap + metrics.horizontalAdvance(text_),
            2 * verticalInset + std::max(dotSize, metrics.height())};
}

QSize StatusPill::minimumSizeHint() const {
    // Leaves out the text's width, so a narrow layout can squeeze the pill; the painting then
    // elides the text.
    return {2 * horizontalInset + dotSize + dotGap, sizeHint().height()};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in on each side keeps the 1-wide outline, which is centred on its path, within
    // the widget.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    painter.setPen(QPen(StageStyle::white10, 1));
    painter.setBrush(StageStyle::white06b);
    painter.drawRoundedRect(capsule, radius, radius);
    const QRectF dot(horizontalInset, (height() - dotSize) / 2.0, dotSize, dotSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isActive_ ? StageStyle::green : StageStyle::white35);
    painter.drawEllipse(dot);
    const QRect textRect =
        rect().adjusted(horizontalInset + dotSize + dotGap, 0, -horizontalInset, 0);
    painter.setPen(StageStyle::primaryText);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width()));
}
