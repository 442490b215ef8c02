/*
 * Wraps the caller's function in an action with a shortcut; whatever the function captures must
 * outlive this object.
 */
#include "app/WindowCommands.h"

#include <QAction>

WindowCommands::WindowCommands(std::function<void()> openMainWindow, QObject* parent)
    : QObject(parent) {
    showMainWindow_ = new QAction(tr("Show Main Window"), this);
    showMainWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(showMainWindow_, &QAction::triggered, this, std::move(openMainWindow));
}
