/*
 * Runs the shader manager against real files in its default folder, from scan and background
 * compile to import, removal and rescan. A test usually writes its files, constructs the manager,
 * which starts compiling at once, and waits until isCompiling is false before it looks at the list
 * or a program. The folder is the state shared between test and manager, so files meant for the
 * first scan have to be there before the manager is made.
 */
#include "sources/CustomShaderManager.h"

#include "sources/GenerativeTextureSource.h"
#include "sources/GeneratorTesting.h"
#include "support/OffscreenGl.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A kernel that paints every pixel one orange.
QByteArray orangeKernel(const QByteArray& kernelName) {
    // The function name is joined from the argument, so a test can make it agree with the file's
    // name or differ from it on purpose. The bounds check drops invocations that fall outside the
    // output, since work groups can cover more than the picture.
    return "void generator_" + kernelName + R"((uvec2 gid) {
    if (gid.x >= uint(gen.resolutionX) || gid.y >= uint(gen.resolutionY))
        return;
    imageStore(outputTexture, ivec2(gid), vec4(1.0, 0.5, 0.0, 1.0));
}
)";
}

} // namespace

class CustomShaderManagerTest : public testing::Test {
protected:
    // This is the path the manager looks up by itself, so nothing has to be passed to its
    // constructor.
    const QDir folder{CustomShaderManager::defaultGeneratorsDirectory()};

    void SetUp() override { ASSERT_TRUE(folder.mkpath(".")); }
    QString write(const QString& name, const QByteArray& bytes) {
        return TestFiles::write(folder.filePath(name), bytes);
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // line. Call it again after an import or a rescan, as both start new compile work.
    static void waitForCompile(const CustomShaderManager& manager) {
        ASSERT_TRUE(waitUntil([&] { return !manager.isCompiling(); }));
    }
    // Keeps the manager's order, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList kernelNames(const CustomShaderManager& manager) {
        QStringList names;
        for (const CustomGeneratorInfo& info : manager.customGenerators())
            names << info.kernelName;
        return names;
    }
};

TEST_F(CustomShaderManagerTest, AKernelThatCompilesIsListedAndDrawsItsPicture) {
    write("a.comp", orangeKernel("a"));
    CustomShaderManager manager;
    EXPECT_TRUE(manager.isCompiling());
    waitForCompile(manager);

    // With no sidecar the title comes from the kernel name, "a" giving "A". The closing nullopt is
    // the absent compilation error.
    const CustomGeneratorInfo expected{
        "a", "A", {"Param 1", "Param 2", "Param 3", "Param 4"}, false, std::nullopt};
    ASSERT_EQ(manager.customGenerators(), QList<CustomGeneratorInfo>{expected});
    ASSERT_EQ(manager.infoForKernel("a"), expected);
    const auto program = manager.compiledLibrary("a");
    ASSERT_TRUE(program);

    OffscreenGl gl;
    ASSERT_TRUE(gl.isValid());
    const auto source = GenerativeTextureSource::makeCustom("a", false, program);
    source->setup(gl.gl());
    const QImage picture = GeneratorTesting::drawNow(gl.gl(), *source, QSize(20, 12));
    ASSERT_EQ(picture.size(), QSize(20, 12));
    // The first and last pixels of the 20 by 12 picture show that the drawing reaches both
    // corners. Green 0.5 is 127.5 of 255, which may be stored as 127 or 128, hence the tolerance
    // of 1.
    for (const QPoint pixel : {QPoint(0, 0), QPoint(19, 11)}) {
        EXPECT_EQ(qRed(picture.pixel(pixel)), 255);
        EXPECT_NEAR(qGreen(picture.pixel(pixel)), 128, 1);
        EXPECT_EQ(qBlue(picture.pixel(pixel)), 0);
    }
}

TEST_F(CustomShaderManagerTest, AKernelThatCannotBeUsedIsListedWithWhyAndHasNoProgram) {
    write("broken.comp", "void generator_broken(uvec2 gid) {\n"
                         "    vec4 color = vec4(1.0);\n"
                         "    this is no statement;\n"
                         "    imageStore(outputTexture, ivec2(gid), color);\n"
                         "}\n");
    // The function is generator_waves while the file asks for generator_wave. The wanted name is a
    // prefix of the one present, so a plain text search would wrongly accept it.
    write("wave.comp", orangeKernel("waves"));
    // A lone 0xE9 byte followed by a line break is not valid UTF-8. The kernel after it is sound,
    // so the encoding is the one reason for the refusal.
    write("latin1.comp", "// caf\xe9\n" + orangeKernel("latin1"));
    write("my_2nd-kernel.comp", orangeKernel("my_2nd"));
    CustomShaderManager manager;
    waitForCompile(manager);

    struct Case {
        const char* kernel;
        const char* errorPart;
    };
    // The difference of 105 lines (108 - 3) is text placed ahead of the kernel's own, so a change
    // in the length of that text changes the number expected here.
    const Case cases[] = {
        // Line 3 of the file is line 108 of what the compiler saw.
        {"broken", "0:108("},
        {"wave", "Kernel function 'generator_wave' not found. The kernel must be named "
                 "'generator_wave'."},
        {"latin1", "Could not read file"},
        {"my_2nd-kernel", "cannot name a kernel"},
    };
    // Unusable kernels stay in the list, where their error can be shown; what they lack is a
    // program.
    ASSERT_EQ(manager.customGenerators().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        const auto info = manager.infoForKernel(c.kernel);
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->compilationError);
        EXPECT_TRUE(info->compilationError->contains(c.errorPart))
            << info->compilationError->toStdString();
        EXPECT_FALSE(manager.compiledLibrary(c.kernel));
    }
}

TEST_F(CustomShaderManagerTest, TheListHoldsKernelFilesOnlySortedByDisplayName) {
    // By kernel name the order would be beta, lower, upper. The titles "Alpha", "alpha" and "beta"
    // turn it into upper, lower, beta, so the test fails if the list is sorted by file name.
    write("beta.comp", orangeKernel("beta"));
    write("beta.json", R"({"displayName": "beta"})");
    write("upper.comp", orangeKernel("upper"));
    write("upper.json", R"({"displayName": "Alpha"})");
    write("lower.comp", orangeKernel("lower"));
    write("lower.json", R"({"displayName": "alpha"})");
    write("notes.txt", "not a kernel");
    write("orphan.json", R"({"displayName": "Orphan"})");
    write(".hidden.comp", orangeKernel("hidden"));
    write("shouting.COMP", orangeKernel("shouting"));
    // Has to outlive the scan: its destructor deletes the folder, and the link below would then
    // point at nothing and be passed over for a different reason.
    QTemporaryDir elsewhere;
    const QString outside =
        TestFiles::write(elsewhere.filePath("outside.comp"), orangeKernel("outside"));
    ASSERT_TRUE(QFile::link(outside, folder.filePath("outside.comp")));

    CustomShaderManager manager;
    waitForCompile(manager);

    EXPECT_EQ(kernelNames(manager), (QStringList{"upper", "lower", "beta"}));
}

TEST_F(CustomShaderManagerTest, ImportCopiesAKernelWithItsSidecarAndNeverOverwritesUnasked) {
    CustomShaderManager manager;
    waitForCompile(manager);
    QTemporaryDir source;
    // Import accepts the suffix in capitals and stores the copy as Glow.comp. That matters because
    // the folder scan does not list a file ending in .COMP.
    const QString kernel = TestFiles::write(source.filePath("Glow.COMP"), orangeKernel("Glow"));
    TestFiles::write(source.filePath("Glow.json"), R"({"displayName": "Warm Glow"})");

    EXPECT_EQ(manager.importShader(kernel).outcome, ShaderFolder::ImportOutcome::imported);
    EXPECT_EQ(TestFiles::read(folder.filePath("Glow.comp")), orangeKernel("Glow"));
    waitForCompile(manager);
    ASSERT_TRUE(manager.infoForKernel("Glow"));
    EXPECT_EQ(manager.infoForKernel("Glow")->displayName, "Warm Glow");
    EXPECT_TRUE(manager.compiledLibrary("Glow"));

    // The same file again changes nothing; a different one of that name waits to be allowed.
    EXPECT_EQ(manager.importShader(kernel).outcome, ShaderFolder::ImportOutcome::imported);
    // A trailing comment makes the bytes differ while the kernel still has the right name and
    // compiles, so the refusal rests on the contents alone.
    const QByteArray changed = orangeKernel("Glow") + "// changed\n";
    TestFiles::write(kernel, changed);
    const auto refused = manager.importShader(kernel);
    EXPECT_EQ(refused.outcome, ShaderFolder::ImportOutcome::nameTaken);
    EXPECT_TRUE(refused.error.contains("Glow.comp")) << refused.error.toStdString();
    EXPECT_EQ(TestFiles::read(folder.filePath("Glow.comp")), orangeKernel("Glow"));
    EXPECT_EQ(manager.importShader(kernel, ShaderFolder::Replace::yes).outcome,
              ShaderFolder::ImportOutcome::imported);
    EXPECT_EQ(TestFiles::read(folder.filePath("Glow.comp")), changed);
}

TEST_F(CustomShaderManagerTest, ImportRefusesFilesThatAreNoKernels) {
    CustomShaderManager manager;
    waitForCompile(manager);
    QTemporaryDir source;
    struct Case {
        const char* file;
        const char* errorPart;
    };
    // The files all hold the same valid kernel text, so the name decides: first the suffix, then
    // whether the base name can be part of a function name. A space or a leading digit rules it
    // out.
    const Case cases[] = {
        {"glow.txt", "(.comp)"},
        {"glow.metal", "(.comp)"},
        {"my glow.comp", "cannot name a kernel"},
        {"2glow.comp", "cannot name a kernel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result =
            manager.importShader(TestFiles::write(source.filePath(c.file), orangeKernel("glow")));
        EXPECT_EQ(result.outcome, ShaderFolder::ImportOutcome::failed);
        EXPECT_TRUE(result.error.contains(c.errorPart)) << result.error.toStdString();
    }
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{});
}

TEST_F(CustomShaderManagerTest, RemovalDeletesAListedKernelsFilesAtOnce) {
    write("a.comp", orangeKernel("a"));
    write("a.json", R"({"displayName": "A"})");
    write("b.comp", orangeKernel("b"));
    CustomShaderManager manager;
    waitForCompile(manager);
    // Connected after the first compile has ended, so the count covers removals and not the
    // initial listing.
    int changes = 0;
    QObject::connect(&manager, &CustomShaderManager::customGeneratorsChanged,
                     [&changes] { ++changes; });

    manager.removeShader("a");
    // Nothing is waited for between the removal and these checks: signal, list, program and files
    // must all be up to date when removeShader returns. The sidecar a.json has to go together with
    // a.comp.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kernelNames(manager), QStringList{"b"});
    EXPECT_FALSE(manager.compiledLibrary("a"));
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"b.comp"});

    // Names that are not listed reach no file.
    const QString outside = TestFiles::write(folder.filePath("../x.comp"), "keep");
    manager.removeShader("../x");
    manager.removeShader("a");
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(changes, 1);
}

TEST_F(CustomShaderManagerTest, OverlappingRescansPublishOnlyTheLatestStarted) {
    write("a.comp", orangeKernel("a"));
    CustomShaderManager manager; // its first run lists a only
    write("b.comp", orangeKernel("b"));
    manager.rescan();
    QList<QStringList> published;
    // Connected before the test waits, so a list published by the first run would appear as an
    // extra entry {a} ahead of {a, b}. The comparison therefore checks the number of signals too.
    QObject::connect(&manager, &CustomShaderManager::customGeneratorsChanged,
                     [&] { published << kernelNames(manager); });

    waitForCompile(manager);
    EXPECT_EQ(published, QList<QStringList>{(QStringList{"a", "b"})});
}
