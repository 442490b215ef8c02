/*
 * Turns left-button presses, moves and releases into signals and leaves events of other buttons to
 * QWidget's default handling.
 */
#include "ui/DraggableBand.h"

#include <QMouseEvent>

DraggableBand::DraggableBand(QWidget* parent) : QWidget(parent) {}

void DraggableBand::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    Q_EMIT pressed(event->scenePosition());
}

void DraggableBand::mouseMoveEvent(QMouseEvent* event) {
    // A move event's button() is always NoButton, so the held buttons are tested instead.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    Q_EMIT moved(event->scenePosition());
}

void DraggableBand::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    Q_EMIT released();
}
