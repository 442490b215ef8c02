/*
 * Follows a linked shader program through its disk cache: built from source, kept, loaded again,
 * damaged and replaced. Building alone must not write an entry; keep does that, so the order of
 * build and keep decides where the next program comes from. Both tests need a valid OpenGL context
 * before they touch the cache.
 */
#include "sources/ISFProgramCache.h"

#include "support/OffscreenGl.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QOpenGLFunctions_4_3_Core>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const std::vector<ShaderProgram::Source> cachedSources{
    {"quad.vert", "#version 430 core\nvoid main() { gl_Position = vec4(0.0); }\n"},
    {"orange.fs", "#version 430 core\nout vec4 c;\nvoid main() { c = vec4(1, 0.5, 0, 1); }\n",
     GL_FRAGMENT_SHADER},
};

} // namespace

TEST(ISFProgramCacheTest, AKeptProgramIsTakenFromTheCacheAndADamagedEntryIsReplaced) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    GLint formats = 0;
    gpu.gl()->glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // OpenGL lets a driver offer no binary format, and then there is nothing to store.
    if (formats == 0)
        GTEST_SKIP() << "this driver keeps no program binaries";
    QTemporaryDir folder;
    const ISFProgramCache cache(folder.filePath("ISFCache"));
    const QString entry = cache.entryPath(cachedSources);
    QString error;

    const auto first = cache.build(cachedSources, &error);
    ASSERT_TRUE(first.program) << error.toStdString();
    EXPECT_FALSE(first.isFromCache);
    EXPECT_FALSE(QFile::exists(entry)) << "kept only once its caller says so";
    EXPECT_FALSE(cache.build(cachedSources, &error).isFromCache);
    cache.keep(cachedSources, *first.program);
    ASSERT_TRUE(QFile::exists(entry));

    const auto second = cache.build(cachedSources, &error);
    ASSERT_TRUE(second.program);
    EXPECT_TRUE(second.isFromCache);
    EXPECT_TRUE(gpu.gl()->glIsProgram(second.program->id()));

    // Another text is another entry.
    auto changed = cachedSources;
    // Index 1 is the fragment shader; a changed constant must lead to a different path.
    changed[1].text.replace("0.5", "0.25");
    EXPECT_NE(cache.entryPath(changed), entry);
    EXPECT_FALSE(cache.build(changed, &error).isFromCache);

    // The first 40 bytes stay intact and 64 wrong ones follow, so the entry exists and begins as
    // before but cannot give the program.
    TestFiles::write(entry, TestFiles::read(entry).left(40) + QByteArray(64, 'x'));
    const auto damaged = cache.build(cachedSources, &error);
    ASSERT_TRUE(damaged.program);
    EXPECT_FALSE(damaged.isFromCache);
    // An entry that was tried and refused must leave no error queued for later GL calls.
    EXPECT_EQ(gpu.gl()->glGetError(), GLenum(GL_NO_ERROR));
    cache.keep(cachedSources, *damaged.program);
    EXPECT_TRUE(cache.build(cachedSources, &error).isFromCache) << "the entry was written anew";
}

TEST(ISFProgramCacheTest, ACompileErrorIsReportedAndNothingIsKept) {
    OffscreenGl gpu;
    ASSERT_TRUE(gpu.isValid());
    QTemporaryDir folder;
    const ISFProgramCache cache(folder.filePath("ISFCache"));
    auto broken = cachedSources;
    // The undeclared name breaks only the fragment shader, so the error must name orange.fs.
    broken[1].text.replace("vec4(1", "vec4(nonsense");
    QString error;
    EXPECT_FALSE(cache.build(broken, &error).program);
    EXPECT_TRUE(error.contains("orange.fs")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(cache.entryPath(broken)));
}
