/*
 * A timer that runs between the show and hide events advances a step counter, wrapping at the
 * spoke count, and asks for a repaint. Painting derives each spoke's opacity from how far it lies
 * behind that step.
 */
#include "ui/ProgressSpinner.h"

#include <QPainter>

ProgressSpinner::ProgressSpinner(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(sizeHint());
    // Integer division: 1000 / 12 gives 83 ms, so a full turn takes 996 ms.
    timer_.setInterval(1000 / spokeCount);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokeCount;
        update();
    });
}

QSize ProgressSpinner::sizeHint() const {
    return {side_, side_};
}

void ProgressSpinner::showEvent(QShowEvent*) {
    timer_.start();
}

void ProgressSpinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    const qreal radius = side_ / 2.0;
    QPen pen(Qt::white, std::max(1.5, side_ / 11.0), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokeCount; ++i) {
        // The spoke at the current step is the brightest; the ones behind it fade out.
        const int age = (step_ - i + spokeCount) % spokeCount;
        QColor color = Qt::white;
        // With step_ at 2, spoke 2 has age 0 and alpha 1.0, spoke 1 has age 1 and about 0.93, and
        // spoke 3 has age 11 and 0.2.
        color.setAlphaF(float(1.0 - 0.8 * age / (spokeCount - 1)));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spokeCount);
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}
