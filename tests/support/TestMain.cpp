// The one main of every test program: a single QApplication for the whole run, and private
// XDG folders so that no test touches a real user's settings or data.
#include "platform/ApplicationSetup.h"
#include "support/FixtureCache.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    prepareApplication();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
