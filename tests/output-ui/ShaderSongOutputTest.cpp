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

namespace {

// The output window, put live and shown; none when it did not show.
QWidget* shownOutputWindow(OutputFixture& output) {
    output.toggle();
    QWidget* window = output.windowManager->persistentWindow();
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// Waits until the middle of the window shows the colour.
bool showsInTheMiddle(QWidget* window, const QColor& colour, int timeoutMilliseconds = 15000) {
    return waitUntil(
        [&] {
            const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
            return isNear(shown.pixel(shown.width() / 2, shown.height() / 2), colour, 12);
        },
        timeoutMilliseconds);
}

} // namespace

// The performer's own shaders as songs, from the files to the output window: an ISF shader and
// a custom kernel, each triggered by its note, fill the window with their colour.
TEST(ShaderSongOutputTest, AnISFSongAndACustomKernelSongReachTheOutput) {
    const QDir isfFolder(ISFShaderManager::defaultStorageDirectory());
    const QDir kernelFolder(CustomShaderManager::defaultGeneratorsDirectory());
    ASSERT_TRUE(isfFolder.mkpath(".") && kernelFolder.mkpath("."));
    TestFiles::write(isfFolder.filePath("Magenta.fs"), R"(/*{"INPUTS": [{"NAME": "paint",
    "TYPE": "color", "DEFAULT": [1.0, 0.0, 1.0, 1.0]}]}*/
void main() { gl_FragColor = paint; })");
    TestFiles::write(kernelFolder.filePath("cyan.comp"), R"(void generator_cyan(uvec2 gid) {
    imageStore(outputTexture, ivec2(gid), vec4(0.0, 1.0, 1.0, 1.0));
})");
    OutputFixture output(2);
    CustomShaderManager custom;
    ISFShaderManager isf;
    isf.initialize();
    ASSERT_TRUE(waitUntil([&] { return !isf.isScanning() && !custom.isCompiling(); }));
    output.playbackLinks.customShaderManager = &custom;
    output.playbackLinks.isfShaderManager = &isf;
    output.videoModel.editor().addISFSong("Magenta.fs", 70, true);
    output.videoModel.editor().addCustomGeneratorSong("cyan", 71, true);
    QWidget* window = shownOutputWindow(output);
    ASSERT_TRUE(window);

    output.videoModel.triggerNote(70);
    EXPECT_TRUE(showsInTheMiddle(window, Qt::magenta));
    output.videoModel.triggerNote(71);
    EXPECT_TRUE(showsInTheMiddle(window, Qt::cyan));
}

// A song does not wait for the library's scan: triggered while the scan still has many shaders
// to compile, its own shader goes first, and it reaches the output (or the event log says why it
// cannot) before the scan ends.
TEST(ShaderSongOutputTest, AnISFSongTriggeredDuringTheScanShowsBeforeTheScanEnds) {
    const QDir folder(ISFShaderManager::defaultStorageDirectory());
    ASSERT_TRUE(folder.mkpath("."));
    // Each of these takes a good part of a second for its trial frame alone.
    for (int index = 0; index < 64; ++index)
        TestFiles::write(folder.filePath(QStringLiteral("Slow %1.fs").arg(index)),
                         R"(/*{}*/
void main() {
    float v = )" + QByteArray::number(index) +
                             R"(.0;
    for (int i = 0; i < 1000000; ++i)
        v += sin(v + float(i) * 1e-6 + isf_FragNormCoord.x);
    gl_FragColor = vec4(fract(v), 0.0, 0.0, 1.0);
})");
    TestFiles::write(folder.filePath("Amber.fs"),
                     "/*{}*/\nvoid main() { gl_FragColor = vec4(1.0, 0.75, 0.0, 1.0); }");
    TestFiles::write(folder.filePath("Broken.fs"), "/*{}*/\nvoid main() { oops }");
    OutputFixture output(2);
    ISFShaderManager isf;
    output.playbackLinks.isfShaderManager = &isf;
    output.videoModel.editor().addISFSong("Broken.fs", 70, true);
    output.videoModel.editor().addISFSong("Amber.fs", 71, true);
    QWidget* window = shownOutputWindow(output);
    ASSERT_TRUE(window);
    isf.initialize();
    ASSERT_TRUE(isf.isScanning());

    output.videoModel.triggerNote(70);
    const auto& log = output.videoModel.eventLog().logHistory();
    ASSERT_TRUE(waitUntil([&] { return !log.isEmpty() && log.first().isError; }));
    EXPECT_TRUE(log.first().message.startsWith(
        "ERROR: Cannot play Track 01 – Shader compilation failed: Shader \"Broken.fs\""))
        << log.first().message.toStdString();
    EXPECT_TRUE(isf.isScanning());

    output.videoModel.triggerNote(71);
    // The software driver draws the output's frames between the scan's trial frames, one after
    // another: on a busy machine each step of the picture (the song's frame, the composite, the
    // window's) waits behind a slow trial frame, seconds long, though the picture surely comes.
    EXPECT_TRUE(showsInTheMiddle(window, QColor(255, 191, 0), 45000));
    EXPECT_TRUE(isf.isScanning()) << "the song showed only once the scan had ended";
    EXPECT_EQ(log.first().message.toStdString(), "Play: Track 02 (Generator)");
}
