#pragma once

#include "platform/UserDefaults.h"

#include <QTemporaryDir>

// A settings store of the test's own, in a temporary folder that goes away with it, for the
// managers a test builds: the store the application uses is never touched.
struct TemporaryDefaults {
    QTemporaryDir dir;
    UserDefaults store{dir.filePath(QStringLiteral("defaults.json"))};
};
