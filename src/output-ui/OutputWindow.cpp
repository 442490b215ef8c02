/*
 * Opens a frameless window on top of one display and keeps the view, which it takes as its child,
 * at its full size through every resize.
 */
#include "output-ui/OutputWindow.h"

#include "output-ui/OutputView.h"

#include <QPalette>

OutputWindow::OutputWindow(OutputView* view, const OutputDisplay& display, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), view_(view),
      display_(display) {
    // close() only hides the window; OutputWindowManager schedules the delete itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    view_->setParent(this);
    setWindowTitle(QStringLiteral("Corvanel Output"));
}

void OutputWindow::goLive() {
    // Without a screen object, the geometry alone places the window.
    if (display_.screen)
        setScreen(display_.screen);
    setGeometry(display_.geometry);
    view_->setGeometry(rect());
    show();
    raise();
    activateWindow();
}

void OutputWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
}
