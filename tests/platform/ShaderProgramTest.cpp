/*
 * Builds shader programs in an offscreen OpenGL context and checks drawing, error texts, name
 * checks and deferred deletion. Sources come from ShaderLibrary or from the test and go to
 * ShaderProgram::build, which gives back an empty result and fills in the error when a stage
 * fails. The GL calls need the context current, so each test that builds a program makes its
 * context first, and it is destroyed after the program.
 */
#include "platform/ShaderProgram.h"
#include "platform/GpuGarbage.h"
#include "platform/ShaderLibrary.h"
#include "support/OffscreenGl.h"

#include <QOpenGLFunctions_4_3_Core>

#include <gtest/gtest.h>

namespace {

// Splits the picture in two, so that a flipped texCoord.y shows up as swapped colours.
const QByteArray solidColour = R"(#version 430 core
in vec2 texCoord;
out vec4 colour;
uniform vec4 fill;
void main() { colour = texCoord.y < 0.5 ? fill : vec4(0.0, 0.0, 1.0, 1.0); }
)";

} // namespace

TEST(ShaderProgramTest, AShippedShaderDrawsIntoAFramebufferAndTheColourReadsBack) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto* gl = context.gl();

    QString error;
    const auto vertex = ShaderLibrary::source("vertex_passthrough.vert", &error);
    ASSERT_TRUE(vertex) << error.toStdString();
    auto program = ShaderProgram::build(
        {{"vertex_passthrough.vert", *vertex}, {"test_solid.frag", solidColour}}, &error);
    ASSERT_TRUE(program) << error.toStdString();

    constexpr int size = 64;
    GLuint texture = 0, framebuffer = 0, vertexArray = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // A core profile refuses to draw without a bound vertex array, even an empty one. No vertex
    // buffer is set up, so the four corners have to come from the vertex shader itself.
    gl->glGenVertexArrays(1, &vertexArray);
    gl->glBindVertexArray(vertexArray);
    gl->glViewport(0, 0, size, size);
    gl->glUseProgram(program->id());
    // Sets the uniform of the program in use, so it must follow glUseProgram. In 8 bits 0.5
    // becomes 127.5, which is expected back as 128.
    gl->glUniform4f(gl->glGetUniformLocation(program->id(), "fill"), 1.0f, 0.5f, 0.0f, 1.0f);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    std::vector<uint8_t> pixels(size * size * 4);
    gl->glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first, so the row is turned round: for (10, 5) it is 64 - 1 -
    // 5 = 58, and the pixel starts at byte (58 * 64 + 10) * 4 = 14888.
    auto pixel = [&](int x, int rowFromTop) {
        const uint8_t* p = &pixels[((size - 1 - rowFromTop) * size + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The top half of the picture is the fill colour, the bottom half blue.
    EXPECT_EQ(pixel(10, 5), (std::vector<int>{255, 128, 0, 255}));
    EXPECT_EQ(pixel(50, 60), (std::vector<int>{0, 0, 255, 255}));
    // An error flag stays set until it is read, so this one check covers the drawing calls above.
    EXPECT_EQ(gl->glGetError(), GLenum(GL_NO_ERROR));

    gl->glDeleteVertexArrays(1, &vertexArray);
    gl->glDeleteFramebuffers(1, &framebuffer);
    gl->glDeleteTextures(1, &texture);
}

TEST(ShaderProgramTest, ACompileErrorNamesTheShaderAndCarriesTheCompilerLog) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    QString error;
    auto program = ShaderProgram::build(
        {{"broken.frag", "#version 430 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n"}},
        &error);
    EXPECT_FALSE(program);
    EXPECT_TRUE(error.startsWith("Shader \"broken.frag\" failed to compile:"))
        << error.toStdString();
    // The undeclared name can only come from the compiler's log, as the fixed text before it does
    // not hold it.
    EXPECT_TRUE(error.contains("undefinedThing")) << error.toStdString();
}

TEST(ShaderProgramTest, ALinkErrorNamesTheProgramsShaders) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    QString error;
    // The fragment stage reads an input that the vertex stage never writes.
    auto program = ShaderProgram::build(
        {{"a.vert", "#version 430 core\nvoid main() { gl_Position = vec4(0); }\n"},
         {"b.frag", "#version 430 core\nin vec3 missing;\nout vec4 c;\n"
                    "void main() { c = vec4(missing, 1); }\n"}},
        &error);
    EXPECT_FALSE(program);
    EXPECT_TRUE(error.startsWith("Shader program \"a.vert + b.frag\" failed to link:"))
        << error.toStdString();
}

// Needs no context, since only the source is looked up. The two messages differ: a name that
// climbs out of the folder is refused as a name, not reported as a file that was not found.
TEST(ShaderProgramTest, MissingOrUnsafeShaderNamesAreRefused) {
    QString error;
    EXPECT_FALSE(ShaderLibrary::source("no_such_shader.frag", &error));
    EXPECT_TRUE(error.contains("not found")) << error.toStdString();
    EXPECT_FALSE(ShaderLibrary::source("../CMakeCache.txt", &error));
    EXPECT_TRUE(error.startsWith("Invalid shader name"));
}

TEST(ShaderProgramTest, AProgramDroppedWithoutAContextIsDeletedByTheNextCollection) {
    OffscreenGl context;
    ASSERT_TRUE(context.isValid());
    auto* gl = context.gl();
    QString error;
    auto program = ShaderProgram::build(
        {{"a.comp", "#version 430 core\nlayout(local_size_x = 1) in;\nvoid main() {}\n"}}, &error);
    ASSERT_TRUE(program) << error.toStdString();
    // Kept apart because the program object is gone when the id is checked.
    const GLuint id = program->id();

    // With no context current, dropping the program cannot delete it in OpenGL; its id has to wait
    // for collect().
    context.release();
    program.reset();
    // The queries and the collection below need the context current again.
    context.makeCurrent();
    EXPECT_TRUE(gl->glIsProgram(id));
    GpuGarbage::collect(gl);
    // The program was never put to use, so OpenGL deletes it at once rather than only marking it.
    EXPECT_FALSE(gl->glIsProgram(id));
}
