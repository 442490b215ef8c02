#include "sources/ISFShaderManager.h"

#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>

#include <gtest/gtest.h>

// Scans that later ones overtake, songs' compiles beside them, and a library let go in the
// middle of its scan: the pool threads, the GPU threads and the main thread hand their work over
// without a race, and only the last scan publishes.
TEST(ISFShaderManagerThreadSafety, OvertakenScansSongCompilesAndAnEarlyEndGoCleanly) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    for (int index = 0; index < 12; ++index)
        TestFiles::write(folder.filePath(QStringLiteral("Shader %1.fs").arg(index)),
                         "/*{\"PASSES\": [{\"TARGET\": \"trail\", \"FLOAT\": true}, {}]}*/\n"
                         "void main() { gl_FragColor = vec4(" +
                             QByteArray::number(index) + ".0 / 12.0) + IMG_THIS_PIXEL(trail); }");
    TestFiles::write(folder.filePath("Broken.fs"), "/*{}*/\nvoid main() { oops }");
    {
        ISFShaderManager manager;
        int publications = 0;
        QObject::connect(&manager, &ISFShaderManager::shadersChanged, [&] { ++publications; });
        QStringList finished;
        QObject::connect(&manager, &ISFShaderManager::sceneFinished,
                         [&](const QString& file) { finished << file; });
        manager.initialize();
        manager.scanShaders();
        EXPECT_EQ(manager.loadScene("Shader 3.fs").status, ISFSceneLoad::Status::compiling);
        EXPECT_EQ(manager.loadScene("Broken.fs").status, ISFSceneLoad::Status::compiling);
        manager.scanShaders();
        ASSERT_TRUE(waitUntil([&] { return !manager.isScanning() && finished.size() == 2; }));
        EXPECT_EQ(publications, 1);
        EXPECT_EQ(manager.shaders().size(), 13);
        EXPECT_EQ(manager.loadScene("Broken.fs").status, ISFSceneLoad::Status::failed);
    }
    ISFShaderManager early;
    early.initialize();
    early.loadScene("Shader 5.fs");
}
