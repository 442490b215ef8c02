/*
 * Sends a synthetic wheel event up the parent chain, its position mapped anew for each receiver,
 * until one accepts it or a window has had it.
 */
#include "support/WheelNotch.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

void wheelNotchOver(QWidget& widget) {
    const QPoint middle = widget.rect().center();
    QWidget* under = widget.childAt(middle);
    for (QWidget* receiver = under ? under : &widget; receiver;
         receiver = receiver->parentWidget()) {
        const QPointF local = receiver->mapFrom(&widget, middle);
        QWheelEvent wheel(local, receiver->mapToGlobal(local), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A new event starts out accepted, so the flag is cleared before delivery.
        wheel.ignore();
        QApplication::sendEvent(receiver, &wheel);
        if (wheel.isAccepted() || receiver->isWindow())
            return;
    }
}
