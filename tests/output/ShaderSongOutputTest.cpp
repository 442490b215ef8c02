/*
 * Runs two shader files through their managers and the output window, then judges the result by
 * pixels grabbed from the screen. The files are written before the managers are created, and the
 * songs are added only after scanning and compiling have finished.
 */
#include "OutputTesting.h"
#include "sources/CustomShaderManager.h"
#include "sources/ISFShaderManager.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// The performer's own shaders as songs, from the files to the output window: an ISF shader and
// a custom kernel, each triggered by its note, fill the window with their colour.
TEST(ShaderSongOutputTest, AnISFSongAndACustomKernelSongReachTheOutput) {
    const QDir isfFolder(ISFShaderManager::defaultStorageDirectory());
    const QDir kernelFolder(CustomShaderManager::defaultGeneratorsDirectory());
    ASSERT_TRUE(isfFolder.mkpath(".") && kernelFolder.mkpath("."));
    // Nothing here sets paint, so the magenta expected below comes from its DEFAULT.
    TestFiles::write(isfFolder.filePath("Magenta.fs"), R"(/*{"INPUTS": [{"NAME": "paint",
    "TYPE": "color", "DEFAULT": [1.0, 0.0, 1.0, 1.0]}]}*/
void main() { gl_FragColor = paint; })");
    // The file name, the suffix of the function and the name given to the song are all cyan.
    TestFiles::write(kernelFolder.filePath("cyan.comp"), R"(void generator_cyan(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), vec4(0.0, 1.0, 1.0, 1.0));
})");
    OutputFixture output(2);
    CustomShaderManager custom;
    ISFShaderManager isf;
    isf.initialize();
    ASSERT_TRUE(waitUntil([&] { return !isf.isScanning() && !custom.isCompiling(); }));
    output.videoModel.setCustomShaderManager(&custom);
    output.videoModel.setISFShaderManager(&isf);
    output.videoModel.editor().addISFSong("Magenta.fs", 70, true);
    output.videoModel.editor().addCustomGeneratorSong("cyan", 71, true);
    output.toggle();
    QWidget* window = output.windowManager->persistentWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    const auto showsInTheMiddle = [window](const QColor& colour) {
        return waitUntil([&] {
            // The middle is taken from the grabbed image's own size, which may differ from the
            // window's on a scaled display.
            const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
            return isNear(shown.pixel(shown.width() / 2, shown.height() / 2), colour, 12);
        });
    };
    output.videoModel.triggerNote(70);
    EXPECT_TRUE(showsInTheMiddle(Qt::magenta));
    // Cyan differs from magenta in red and green, so a leftover first picture cannot pass.
    output.videoModel.triggerNote(71);
    EXPECT_TRUE(showsInTheMiddle(Qt::cyan));
}
