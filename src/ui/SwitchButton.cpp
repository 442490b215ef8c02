/*
 * Turns a checkable button into a switch: QAbstractButton handles the clicks and the checked
 * state, while the code here gives the size and paints the track, knob and title from isChecked()
 * and text().
 */
#include "ui/SwitchButton.h"

#include "ui/StageStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int trackWidth = 30, trackHeight = 18, knobInset = 2, titleGap = 8;

} // namespace

SwitchButton::SwitchButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize SwitchButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {trackWidth + titleGap + metrics.horizontalAdvance(text()),
            std::max(trackHeight, metrics.height())};
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? StageStyle::accent : StageStyle::white20);
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    // The knob is 18 - 2 * 2 = 14 pixels wide; its left edge is at 2 when off and at 30 - 2 - 14 =
    // 14 when on. The sum relies on QRectF, whose right() is left plus width, one more than QRect
    // would give.
    const qreal knob = trackHeight - 2 * knobInset;
    const qreal knobLeft =
        isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobLeft, track.top() + knobInset, knob, knob));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(trackWidth + titleGap, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}
