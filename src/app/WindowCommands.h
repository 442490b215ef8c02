#pragma once

#include <QObject>

#include <functional>

class QAction;

// "Show Main Window" (Ctrl+0): brings the main window back, also after it was closed.
class WindowCommands : public QObject {
    Q_OBJECT

public:
    WindowCommands(std::function<void()> openMainWindow, QObject* parent = nullptr);

    QAction* showMainWindow() const { return showMainWindow_; }

private:
    QAction* showMainWindow_;
};
