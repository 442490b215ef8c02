#pragma once

#include <functional>

class FileDialogs;
class QString;
class QWidget;

// What the storage rows of "Video Optimization" ask of the desktop, so that tests can drive
// them: the folder panel, the question before the copies are cleared, and showing a folder in
// the file browser.
struct OptimizedStorageServices {
    FileDialogs& fileDialogs;
    std::function<bool()> confirmClear;
    std::function<void(const QString& folder)> showFolder;

    // The desktop's own: a question box over the window, the desktop's file browser.
    static OptimizedStorageServices desktop(FileDialogs& fileDialogs, QWidget* window);
};
