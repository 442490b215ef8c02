// The one main of every test program: a single QApplication for the whole run, and private
// XDG folders so that no test touches a real user's settings or data.
#include "platform/ApplicationSetup.h"
#include "support/FixtureCache.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// scripts/test runs an X server per parallel case and CTest hands one to each case as its
// "displays" resource ("id:<display number>,slots:1"): a case then owns the keyboard focus and
// the active window of its server. Run any other way, the case keeps the DISPLAY it was given.
static void useTheDisplayHandedOut() {
    static const QRegularExpression idField(QStringLiteral("(?:^|,)id:(\\d+)(?:,|$)"));
    const QString resource = qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    const QRegularExpressionMatch match = idField.match(resource);
    if (match.hasMatch())
        qputenv("DISPLAY", (QLatin1Char(':') + match.captured(1)).toLatin1());
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it to register them) needs no application or display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(variable).toLower());
        qputenv(variable, path.toLocal8Bit());
    }
    // Mesa compiles each shader a case uses, which takes long in software; the cases of a
    // program share its cache of compiled shaders.
    qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(FixtureCache::folder() + "/mesa"));

    useTheDisplayHandedOut();
    prepareApplication();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
