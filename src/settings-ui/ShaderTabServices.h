#pragma once

#include "settings-ui/ShaderImport.h"

#include <functional>

class FileDialogs;
class QWidget;

// What the Shaders tab asks of the desktop, so that tests can drive it: the open panel, the
// question before a file of the library is replaced, and showing a folder in the file browser.
struct ShaderTabServices {
    FileDialogs& fileDialogs;
    ShaderImport::ReplaceQuestion askToReplace;
    std::function<void(const QString& folder)> showFolder;

    // The desktop's own: a question box over the window, the desktop's file browser.
    static ShaderTabServices desktop(FileDialogs& fileDialogs, QWidget* window);
};
