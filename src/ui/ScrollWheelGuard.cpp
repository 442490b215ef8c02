#include "ui/ScrollWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

bool isValueControl(const QWidget& widget) {
    return (qobject_cast<const QAbstractSlider*>(&widget) &&
            !qobject_cast<const QScrollBar*>(&widget)) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget);
}

// The nearest scroll area around the widget in its window (the window itself may be one).
QAbstractScrollArea* enclosingScrollArea(const QWidget& widget) {
    for (QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor))
            return area;
        if (ancestor->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace

QWidget* ScrollWheelGuard::valueControlAt(QWidget* widget) {
    // A spin box's text field or a picker's parts take the wheel on the control's behalf; a list
    // or text area on the way up is a scroll area of its own, whose wheel is its own.
    for (; widget; widget = widget->parentWidget()) {
        if (isValueControl(*widget))
            return widget;
        if (qobject_cast<QAbstractScrollArea*>(widget) || widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool ScrollWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    const bool isPolish = event->type() == QEvent::Polish;
    if ((!isPolish && event->type() != QEvent::Wheel) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (isPolish) {
        // The wheel never gives the focus: Qt would give it to such a control before its filters
        // see the wheel, and the control would then take it.
        if (isValueControl(*widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    QWidget* control = valueControlAt(widget);
    if (!control || control->hasFocus() || !enclosingScrollArea(*control))
        return false;
    scrollAround(*control, *static_cast<QWheelEvent*>(event));
    // Handled here: Qt hands an accepted wheel to no parent.
    event->accept();
    return true;
}

void ScrollWheelGuard::scrollAround(QWidget& control, const QWheelEvent& wheel) {
    for (QAbstractScrollArea* area = enclosingScrollArea(control); area;
         area = enclosingScrollArea(*area)) {
        QWidget* viewport = area->viewport();
        const QPointF position = viewport->mapFromGlobal(wheel.globalPosition());
        QWheelEvent scroll(position, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(),
                           wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source());
        scroll.ignore();
        QCoreApplication::sendEvent(viewport, &scroll);
        if (scroll.isAccepted())
            return;
    }
}
