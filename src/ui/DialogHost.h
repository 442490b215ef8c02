#pragma once

#include <QWidget>

#include <functional>

// The window that a command's questions, sheets, panels and file dialogs open over, as its owner
// names it at the moment they open: the main window, which may have been closed and made anew
// since. Never simply the active window: right after Go Live that is the output window, in front
// of the audience.
class DialogHost {
public:
    explicit DialogHost(std::function<QWidget*()> window) : window_(std::move(window)) {}

    // Null while there is no such window: a dialog then stands on its own.
    QWidget* window() const { return window_(); }

private:
    std::function<QWidget*()> window_;
};
