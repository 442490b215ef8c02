/*
 * Draws an ISF shader's passes into a new texture for each frame. render() sets the frame's
 * uniforms, then for each pass sizes its target, binds the pictures and draws four vertices. A
 * named target is a pair of textures: a pass samples the read one, draws into the write one, and
 * the two are swapped for whatever comes next. Targets, uniform locations and uploaded pictures
 * stay in the scene between frames, while the output texture belongs to the returned Output. The
 * helpers that clear or show a texture work through the framebuffer render() has bound, so they
 * cannot be called on their own.
 */
#include "sources/ISFScene.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/ShaderProgram.h"
#include "render/RgbaTexture.h"
#include "sources/ISFSizeExpression.h"

#include <QDateTime>
#include <QJsonArray>
#include <QOpenGLFunctions_4_3_Core>

#include <cmath>

namespace {

// Deletes with the current context, or leaves them to the next render thread.
void deleteSceneTextures(std::vector<GLuint> textures) {
    if (auto* gl = GpuContext::functions())
        gl->glDeleteTextures(GLsizei(textures.size()), textures.data());
    else
        GpuGarbage::deleteLater(std::move(textures), {});
}

// The components of a list value, padded with zeros.
std::array<float, 4> defaultComponents(const QJsonValue& value) {
    // A value that is no list gives an empty array and so four zeros; [0.5, 0.25] gives 0.5, 0.25,
    // 0, 0, and entries after the fourth are dropped.
    std::array<float, 4> result{0, 0, 0, 0};
    const QJsonArray array = value.toArray();
    for (qsizetype index = 0; index < std::min<qsizetype>(array.size(), 4); ++index)
        result[size_t(index)] = float(array.at(index).toDouble());
    return result;
}

} // namespace

ISFScene::ISFScene(ISFDocument document, std::shared_ptr<const ShaderProgram> program,
                   QList<QImage> importedImages)
    : document_(std::move(document)), program_(std::move(program)),
      importedImages_(std::move(importedImages)) {}

// Collects both textures of each target, the transparent pixel and the imported pictures. Output
// textures are not among them: they live as long as their hold, which may be longer than the
// scene.
ISFScene::~ISFScene() {
    std::vector<GLuint> textures;
    for (const Target& target : std::as_const(targets_))
        textures.insert(textures.end(), {target.read, target.write});
    if (transparentPixel_)
        textures.push_back(transparentPixel_);
    textures.insert(textures.end(), importedTextures_.begin(), importedTextures_.end());
    deleteSceneTextures(std::move(textures));
}

// A pass's size expressions can use WIDTH and HEIGHT of the output and the inputs' default values
// by name. An input with one of those two names replaces the output's value, as it is inserted
// later.
QSize ISFScene::passSize(const ISFDocument::Pass& pass, QSize outputSize) const {
    QHash<QString, double> variables{{QStringLiteral("WIDTH"), outputSize.width()},
                                     {QStringLiteral("HEIGHT"), outputSize.height()}};
    for (const ISFDocument::Input& input : document_.inputs())
        variables.insert(input.info.name, input.info.defaultValue);
    auto side = [&variables](const QString& expression, int whole) {
        if (expression.isEmpty())
            return whole;
        const auto value = ISFSizeExpression::evaluate(expression, variables);
        // Rounds down and keeps the side within 1 to maxPassSide: 0.4 becomes 1, 270.9 becomes 270
        // and 10000 becomes 8192. An expression that cannot be evaluated gives the output's side.
        return value ? int(std::clamp(std::floor(*value), 1.0, double(maxPassSide))) : whole;
    };
    return {side(pass.width, outputSize.width()), side(pass.height, outputSize.height())};
}

// Makes the target's two textures on first use and again when its size or format changes. The new
// pair starts transparent, so a persistent target loses its picture when the output is resized and
// its size follows.
void ISFScene::ensureTarget(QOpenGLFunctions_4_3_Core* gl, Target& target, QSize size,
                            bool isFloat) {
    if (target.read && target.size == size && target.isFloat == isFloat)
        return;
    if (target.read) {
        const std::array<GLuint, 2> old{target.read, target.write};
        gl->glDeleteTextures(2, old.data());
    }
    const GLenum format = isFloat ? GL_RGBA32F : GL_RGBA8;
    target = {RgbaTexture::make(gl, size, format), RgbaTexture::make(gl, size, format), size,
              isFloat};
    // The contents of newly allocated textures are undefined, and the first pass to sample this
    // target reads one before anything was drawn into it.
    clearTexture(gl, target.read);
    clearTexture(gl, target.write);
}

// Draws the target's picture over the whole output through the bound framebuffer, converted to
// the output's 8 bits (a float picture is clamped) and scaled when the sizes differ.
void ISFScene::showTarget(QOpenGLFunctions_4_3_Core* gl, const Target& target, GLuint output,
                          QSize outputSize) {
    // Only the read binding gets a framebuffer of its own; the draw binding stays on the one from
    // render(), which is pointed at the output here.
    GLuint source = 0;
    gl->glGenFramebuffers(1, &source);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               target.read, 0);
    gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, output, 0);
    gl->glBlitFramebuffer(0, 0, target.size.width(), target.size.height(), 0, 0, outputSize.width(),
                          outputSize.height(), GL_COLOR_BUFFER_BIT,
                          target.size == outputSize ? GL_NEAREST : GL_LINEAR);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &source);
}

// Transparent black, through the bound framebuffer.
void ISFScene::clearTexture(QOpenGLFunctions_4_3_Core* gl, GLuint texture) {
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

// Looks each name up in the program once and remembers the answer, including -1 for a uniform the
// linked program does not have. OpenGL ignores values set at -1, so callers need no check. The
// cache stays right because the program never changes during the scene's life.
GLint ISFScene::location(QOpenGLFunctions_4_3_Core* gl, const QByteArray& name) {
    auto found = locations_.constFind(name);
    if (found == locations_.constEnd())
        found = locations_.insert(name, gl->glGetUniformLocation(program_->id(), name.constData()));
    return *found;
}

// Made on first use and shared by all picture and audio inputs.
GLuint ISFScene::transparentPixel(QOpenGLFunctions_4_3_Core* gl) {
    if (!transparentPixel_) {
        transparentPixel_ = RgbaTexture::make(gl, QSize(1, 1));
        const std::array<GLubyte, 4> transparent{0, 0, 0, 0};
        gl->glBindTexture(GL_TEXTURE_2D, transparentPixel_);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            transparent.data());
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
    return transparentPixel_;
}

// Uploads the pictures the first time and binds them in every pass. The images are released after
// the upload; the filled texture list then keeps this branch from running again.
void ISFScene::bindImportedImages(QOpenGLFunctions_4_3_Core* gl, int& unit) {
    if (importedTextures_.empty()) {
        for (const QImage& image : std::as_const(importedImages_)) {
            const GLuint texture = RgbaTexture::make(gl, image.size());
            gl->glBindTexture(GL_TEXTURE_2D, texture);
            // OpenGL is told the stride in pixels, so the bytes of a row are divided by 4. It is
            // set back to 0 afterwards because the setting stays in the context and would skew
            // later uploads.
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA,
                                GL_UNSIGNED_BYTE, image.constBits());
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            importedTextures_.push_back(texture);
            importedSizes_.push_back(image.size());
        }
        importedImages_.clear();
    }
    // Textures and document entries are paired by index, so the images given to the constructor
    // must be in the document's order and no longer than its list.
    const QList<ISFDocument::ImportedImage>& images = document_.importedImages();
    for (size_t index = 0; index < importedTextures_.size(); ++index) {
        bindPicture(gl, images[qsizetype(index)].name, importedTextures_[index],
                    importedSizes_[index], unit);
    }
}

// The texture on the next unit under the sampler's name, and beside it the values ISF loaders
// give each picture: all of the texture is the picture, upright in ISF's coordinates.
void ISFScene::bindPicture(QOpenGLFunctions_4_3_Core* gl, const QString& name, GLuint texture,
                           QSize size, int& unit) {
    // The same Latin-1 conversion as in the generated declarations, so that the names match.
    const QByteArray identifier = name.toLatin1();
    gl->glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The unit moves on with each picture and is shared by the three callers in a pass: two
    // picture inputs take units 0 and 1, one imported picture 2, and the first target 3.
    gl->glUniform1i(location(gl, identifier), unit++);
    gl->glUniform4f(location(gl, '_' + identifier + "_imgRect"), 0.0f, 0.0f, 1.0f, 1.0f);
    gl->glUniform2f(location(gl, '_' + identifier + "_imgSize"), float(size.width()),
                    float(size.height()));
    gl->glUniform1i(location(gl, '_' + identifier + "_flip"), GL_FALSE);
}

// Sets each input's uniform with the call that fits the type ISFShaderCode declares for it; a
// mismatch would raise an OpenGL error and leave the uniform as it was. A new input type needs a
// case in both places.
void ISFScene::setInputDefaults(QOpenGLFunctions_4_3_Core* gl, int& unit) {
    for (const ISFDocument::Input& input : document_.inputs()) {
        const GLint at = location(gl, input.info.name.toLatin1());
        const auto values = defaultComponents(input.defaultValue);
        switch (input.info.type) {
        case ISFInputType::bool_:
        case ISFInputType::event:
        case ISFInputType::long_:
            // OpenGL has no call for bool uniforms alone; an integer sets them, with 0 as false
            // and everything else as true.
            gl->glUniform1i(at, int(input.info.defaultValue));
            break;
        case ISFInputType::point2D:
            gl->glUniform2f(at, values[0], values[1]);
            break;
        case ISFInputType::color:
            gl->glUniform4f(at, values[0], values[1], values[2], values[3]);
            break;
        case ISFInputType::image:
        case ISFInputType::audio:
        case ISFInputType::audioFFT:
            bindPicture(gl, input.info.name, transparentPixel(gl), QSize(1, 1), unit);
            break;
        case ISFInputType::float_:
            gl->glUniform1f(at, input.info.defaultValue);
            break;
        }
    }
}

std::optional<ISFScene::Output> ISFScene::render(QOpenGLFunctions_4_3_Core* gl, QSize size,
                                                 double time) {
    if (!program_ || size.width() < 1 || size.height() < 1)
        return std::nullopt;
    // The first frame has no predecessor and gets 0. Later ones get the distance to the last
    // render, such as 0.04 from 2.00 to 2.04, and a negative value when the time jumps back.
    const double timeDelta = lastTime_ ? time - *lastTime_ : 0.0;
    lastTime_ = time;

    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    // Framebuffers and vertex arrays are not shared between contexts, unlike textures and
    // programs. Making them for each render lets the next one run in another context of the share
    // group.
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glGenVertexArrays(1, &vertexArray);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glBindVertexArray(vertexArray);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glUseProgram(program_->id());

    // Read once, so that the date and the time of day belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime clock = now.time();
    // Year, month, day and the seconds since midnight: half a second past one in the morning is
    // 3600.5.
    gl->glUniform4f(location(gl, "DATE"), float(now.date().year()), float(now.date().month()),
                    float(now.date().day()), float(clock.msecsSinceStartOfDay()) / 1000.0f);
    gl->glUniform1f(location(gl, "TIME"), float(time));
    gl->glUniform1f(location(gl, "TIMEDELTA"), float(timeDelta));
    gl->glUniform1i(location(gl, "FRAMEINDEX"), frameIndex_++);
    Output output;
    output.texture = RgbaTexture::make(gl, size);
    const QList<ISFDocument::Pass>& passes = document_.passes();
    // Only persistent targets keep their picture from the frame before.
    for (const ISFDocument::Pass& pass : passes) {
        // Done before the first pass, so a pass that samples a target drawn only later in the
        // frame sees transparent black and not the last frame. The contains() check keeps
        // operator[] from adding an entry without textures.
        if (!pass.isPersistent && targets_.contains(pass.target))
            clearTexture(gl, targets_[pass.target].read);
    }
    for (qsizetype index = 0; index < passes.size(); ++index) {
        const ISFDocument::Pass& pass = passes[index];
        const bool isLast = index == passes.size() - 1;
        // operator[] adds the target on first use. The pointer holds for the rest of this pass, as
        // nothing else is inserted into the hash before the next one.
        Target* target = pass.target.isEmpty() ? nullptr : &targets_[pass.target];
        // A last pass that draws straight to the output fills it whole, whatever size the pass
        // asks for.
        const QSize passSide = isLast && !target ? size : passSize(pass, size);
        if (target)
            ensureTarget(gl, *target, passSide, pass.isFloat);
        // Pictures are bound after every texture of the frame is made: making one unbinds the
        // active unit. Then every target as the passes before left it.
        int unit = 0;
        setInputDefaults(gl, unit);
        bindImportedImages(gl, unit);
        // Binds the read textures only. A pass that samples its own target thus gets the picture
        // from before, never the texture it is drawing into, which OpenGL leaves undefined.
        for (auto it = targets_.cbegin(); it != targets_.cend(); ++it)
            bindPicture(gl, it.key(), it->read, it->size, unit);
        const GLuint destination = target ? target->write : output.texture;
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination,
                                   0);
        gl->glViewport(0, 0, passSide.width(), passSide.height());
        gl->glUniform1i(location(gl, "PASSINDEX"), int(index));
        // The size of this pass and not of the output, so it is set anew each time.
        gl->glUniform2f(location(gl, "RENDERSIZE"), float(passSide.width()),
                        float(passSide.height()));
        // No vertex data is bound: the vertex shader makes the four corners from gl_VertexID. The
        // core profile still requires the vertex array object.
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (target)
            std::swap(target->read, target->write);
    }
    // A last pass with a target shows its picture too, whatever its format and size.
    if (!passes.last().target.isEmpty())
        showTarget(gl, targets_[passes.last().target], output.texture, size);

    gl->glUseProgram(0);
    gl->glBindVertexArray(0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteVertexArrays(1, &vertexArray);
    gl->glDeleteFramebuffers(1, &framebuffer);
    gl->glActiveTexture(GL_TEXTURE0);
    // A shared_ptr runs its deleter even when it holds a null pointer, so the texture's name
    // travels in the deleter alone. The hold therefore tests as false and must be kept, not
    // checked.
    output.hold = std::shared_ptr<const void>(
        nullptr, [texture = output.texture](const void*) { deleteSceneTextures({texture}); });
    return output;
}
