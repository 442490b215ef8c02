#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

// Keeps the mouse wheel for scrolling: a slider, spin box or picker inside a scroll area takes
// the wheel only while it has the keyboard focus; otherwise the wheel scrolls the area (or, when
// that area is at its end, the one around it), and the control's value stays as it is. A click or
// Tab gives a control the focus; the wheel alone never does. Installed once on the application,
// it holds for every window. Main thread.
class ScrollWheelGuard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The value control that a wheel over the widget would change (the widget or the control it
    // is part of), or none.
    static QWidget* valueControlAt(QWidget* widget);

private:
    // Hands the wheel to the scroll areas around the control, nearest first, until one scrolls.
    static void scrollAround(QWidget& control, const QWheelEvent& wheel);
};
