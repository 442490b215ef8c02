/*
 * Draws a generator kernel into a ring of textures without making the caller wait for the GPU.
 * Once setup() has found a program, each frame() call first collects dispatches whose fences have
 * passed, then sends a new one if a texture is free, and returns the newest finished picture. A
 * texture is thus free, then in flight, then leased to the frames made from it, and free again
 * when the last of these is gone. The last finished frame and the audio levels are guarded by
 * locks; the rest is used without one.
 */
#include "sources/GenerativeTextureSource.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/Log.h"
#include "platform/ShaderProgram.h"
#include "render/RgbaTexture.h"
#include "sources/GeneratorKernels.h"

#include <QOpenGLFunctions_4_3_Core>

#include <vector>

namespace {

bool hasFencePassed(QOpenGLFunctions_4_3_Core* gl, GLsync fence) {
    // A timeout of zero only asks for the state and does not block. A failed query counts as not
    // passed.
    const GLenum status = gl->glClientWaitSync(fence, 0, 0);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

int groupsToCover(int pixels, GLint groupSize) {
    // Rounds up so the last pixels are covered: with groups of 16, 380 pixels need 24 groups and
    // 200 need 13. The surplus pixels lie outside the image, where GLSL drops the writes.
    return (pixels + groupSize - 1) / groupSize;
}

} // namespace

// One texture of the ring (or the cleared start picture of the feedback). It lives while the
// ring, a dispatch or a frame handed out needs it, and is deleted by whoever lets go last: at
// once when that thread has a context current, else by the next render thread's collection.
struct GenerativeTextureSource::OutputTexture {
    GLuint texture = 0;
    QSize size;
    // Alive while a frame made from this texture is: the texture is not written again until
    // then, so no renderer reads a picture while it changes.
    std::weak_ptr<const void> lease;

    ~OutputTexture() {
        if (auto* gl = GpuContext::functions())
            gl->glDeleteTextures(1, &texture);
        else
            GpuGarbage::deleteLater({texture}, {});
    }
    bool isHeld() const { return !lease.expired(); }
};

GenerativeTextureSource::GenerativeTextureSource(QString kernelName, bool needsPreviousFrame,
                                                 std::shared_ptr<const ShaderProgram> customLibrary,
                                                 const Clock& clock)
    : kernelName_(std::move(kernelName)), needsPreviousFrame_(needsPreviousFrame),
      customLibrary_(std::move(customLibrary)), clock_(clock), startTime_(clock.now()),
      isComplete_(hasFencePassed) {}

std::shared_ptr<GenerativeTextureSource> GenerativeTextureSource::makeBuiltIn(GeneratorType type,
                                                                              const Clock& clock) {
    // Of the built-in types, only the feedback loop reads its previous picture.
    return std::make_shared<GenerativeTextureSource>(
        rawValue(type), type == GeneratorType::feedbackLoop, nullptr, clock);
}

std::shared_ptr<GenerativeTextureSource>
GenerativeTextureSource::makeCustom(QString kernelName, bool needsPreviousFrame,
                                    std::shared_ptr<const ShaderProgram> program,
                                    const Clock& clock) {
    auto source = std::make_shared<GenerativeTextureSource>(
        std::move(kernelName), needsPreviousFrame, std::move(program), clock);
    // Keeps setup() from falling back to a built-in kernel of the same name when the program is
    // null, and turns on the check for late dispatches.
    source->isCustomOnly_ = true;
    return source;
}

// Fences and the uniform buffer are plain GL names and have to be released by hand; the textures
// go with their shared pointers. Without a current context the names are queued for a later
// collection.
GenerativeTextureSource::~GenerativeTextureSource() {
    std::vector<GLsync> fences;
    for (const Dispatch& dispatch : inFlight_)
        fences.push_back(dispatch.fence);
    if (auto* gl = GpuContext::functions()) {
        for (GLsync fence : fences)
            gl->glDeleteSync(fence);
        gl->glDeleteBuffers(1, &uniformBuffer_);
    } else {
        GpuGarbage::deleteSyncsLater(std::move(fences));
        if (uniformBuffer_)
            GpuGarbage::deleteLater({}, {uniformBuffer_});
    }
}

void GenerativeTextureSource::setup(QOpenGLFunctions_4_3_Core* gl) {
    // A view that starts pulling may draw with another context than the one before: work
    // through its functions. Programs, textures and fences belong to the whole share group.
    gl_ = gl;
    if (isSetUp_)
        return;
    // Set before anything can fail, so a kernel that cannot be used is logged once and not built
    // again for each frame; program_ then stays null and frame() returns nothing.
    isSetUp_ = true;

    const QString functionName = QStringLiteral("generator_") + kernelName_;
    std::shared_ptr<const ShaderProgram> program = customLibrary_;
    QString error = QStringLiteral("%1 is not a compute kernel").arg(functionName);
    if (!program && isCustomOnly_) {
        qCCritical(Log::render).noquote()
            << QStringLiteral("[GenerativeTextureSource] Custom kernel '%1' did not compile")
                   .arg(functionName);
        return;
    }
    if (!program) {
        GeneratorKernels::BuiltIn builtIn = GeneratorKernels::builtIn(kernelName_);
        if (!builtIn.isFound) {
            qCCritical(Log::render).noquote()
                << QStringLiteral(
                       "[GenerativeTextureSource] Compute kernel '%1' not found in shader library")
                       .arg(functionName);
            return;
        }
        program = std::move(builtIn.program);
        error = builtIn.error;
    }
    // The grid is counted in work groups of the kernel's own shape.
    std::array<GLint, 3> groupSize{0, 0, 0};
    // Without a program the sizes stay 0, so a failed build ends in the same branch below as an
    // unusable program and logs the build error.
    if (program)
        gl_->glGetProgramiv(program->id(), GL_COMPUTE_WORK_GROUP_SIZE, groupSize.data());
    if (groupSize[0] < 1 || groupSize[1] < 1) {
        qCCritical(Log::render).noquote()
            << "[GenerativeTextureSource] Failed to create compute pipeline:" << error;
        return;
    }
    workGroupSize_ = groupSize;
    program_ = std::move(program);
}

std::optional<TextureFrame> GenerativeTextureSource::frame(double, QSizeF outputSize) {
    if (!gl_)
        return std::nullopt;
    GpuGarbage::collect(gl_);
    // Comes before the limits are tested, because each finished dispatch lowers the in-flight
    // count and may free a texture for this very call.
    collectFinishedDispatches();
    // Fractions are cut off, so a side below 1 becomes 0 and gives no frame.
    const QSize size(int(outputSize.width()), int(outputSize.height()));
    if (!program_ || size.width() < 1 || size.height() < 1)
        return std::nullopt;
    // When the GPU lags behind, the last finished picture is shown again instead of queueing more
    // work.
    if (waitsForLateDispatch() || int(inFlight_.size()) >= maxFramesInFlight)
        return cachedFrame();

    ensureOutputTextures(size);
    const auto slot = takeWritableSlot();
    // Happens when all textures are in flight or still held by frames handed out.
    if (!slot)
        return cachedFrame();
    // A shared reference, so the texture outlives a change of size that replaces the ring while
    // this dispatch is running.
    const std::shared_ptr<OutputTexture> output = outputTextures_[size_t(*slot)];

    fillUniforms(outputSize);
    encode(*output, size);
    // Has to follow encode(), or the kernel would read and write one texture. The next call cannot
    // pick this texture as its output: it is in flight until collected, and then leased by
    // lastCompletedFrame_.
    if (needsPreviousFrame_)
        previousFrameTexture_ = output;
    const GLsync fence = gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl_->glFlush(); // the work reaches the GPU, so the fence can pass without anyone waiting
    inFlight_.push_back({output, fence, outputSize, clock_.now()});
    ++dispatchCount_;
    // The dispatch just sent is collected by a later call at the earliest, so the first call
    // returns nothing and later ones show a picture from an earlier call.
    return cachedFrame();
}

std::optional<TextureFrame> GenerativeTextureSource::cachedFrame() const {
    // The returned copy shares the hold, so its texture is not written while the caller keeps it.
    std::lock_guard lock(frameLock_);
    return lastCompletedFrame_;
}

AudioBandLevels GenerativeTextureSource::audioLevels() const {
    std::lock_guard lock(audioLevelsLock_);
    return audioLevels_;
}

void GenerativeTextureSource::setAudioLevels(AudioBandLevels levels) {
    std::lock_guard lock(audioLevelsLock_);
    audioLevels_ = levels;
}

GLuint GenerativeTextureSource::outputTexture(int slot) const {
    const auto& texture = outputTextures_.at(size_t(slot));
    return texture ? texture->texture : 0;
}

GLuint GenerativeTextureSource::previousFrameTexture() const {
    return previousFrameTexture_ ? previousFrameTexture_->texture : 0;
}

void GenerativeTextureSource::collectFinishedDispatches() {
    // The GPU finishes one context's work in order: stop at the first dispatch still running.
    while (!inFlight_.empty() && isComplete_(gl_, inFlight_.front().fence)) {
        Dispatch finished = std::move(inFlight_.front());
        inFlight_.pop_front();
        gl_->glDeleteSync(finished.fence);
        // The outer pointer counts the frames that use the picture, the inner one keeps the
        // texture alive. The texture itself refers back only weakly; a strong pointer would form a
        // cycle and neither would ever be freed.
        auto lease = std::make_shared<std::shared_ptr<OutputTexture>>(finished.texture);
        finished.texture->lease = lease;
        TextureFrame made;
        made.texture = finished.texture->texture;
        made.size = finished.size;
        made.hold = std::move(lease);
        std::lock_guard lock(frameLock_);
        // Replacing the old frame drops its hold, which frees its texture unless a renderer still
        // has a copy. If two dispatches finished since the last call, the later one stays.
        lastCompletedFrame_ = std::move(made);
    }
}

bool GenerativeTextureSource::waitsForLateDispatch() {
    const double bound = std::chrono::duration<double>(stallBound).count();
    // The front entry is the oldest, so no other dispatch can have waited longer. Built-in kernels
    // are not judged late.
    const bool isLate =
        isCustomOnly_ && !inFlight_.empty() && clock_.now() - inFlight_.front().sentAt > bound;
    // Logs only when the state changes, not for each frame. A stalled kernel resumes by itself,
    // because frame() collects passed fences before asking here.
    if (isLate == isStalled_)
        return isLate;
    isStalled_ = isLate;
    if (isLate)
        qCCritical(Log::render).noquote()
            << QStringLiteral("[GenerativeTextureSource] Kernel 'generator_%1' took longer than "
                              "%2 s for one frame; it is stopped")
                   .arg(kernelName_)
                   .arg(bound);
    else
        qCInfo(Log::render).noquote()
            << QStringLiteral("[GenerativeTextureSource] Kernel 'generator_%1' finished its late "
                              "frame; it goes on")
                   .arg(kernelName_);
    return isLate;
}

void GenerativeTextureSource::ensureOutputTextures(QSize size) {
    // The whole ring is made at once, so the first texture's size speaks for all. Replacing the
    // textures drops just the ring's references; frames and dispatches keep the old ones alive.
    if (!outputTextures_[0] || outputTextures_[0]->size != size) {
        for (auto& texture : outputTextures_)
            texture = makeTexture(size);
        outputSize_ = size;
        writeIndex_ = 0;
    }
    // Made only when there is none yet: after a change of size the first dispatch reads the last
    // picture at its old size, and frame() then replaces it with the new output.
    if (needsPreviousFrame_ && !previousFrameTexture_) {
        // The first dispatch reads a transparent black picture.
        previousFrameTexture_ = makeTexture(size);
        // Four bytes for each pixel, so 380 × 200 takes 304,000 bytes. Rows are then multiples of
        // four bytes, which suits the unpack alignment set below.
        const std::vector<uint8_t> zeros(size_t(size.width()) * size_t(size.height()) * 4, 0);
        gl_->glBindTexture(GL_TEXTURE_2D, previousFrameTexture_->texture);
        gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RGBA,
                             GL_UNSIGNED_BYTE, zeros.data());
        gl_->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

std::shared_ptr<GenerativeTextureSource::OutputTexture>
GenerativeTextureSource::makeTexture(QSize size) const {
    auto made = std::make_shared<OutputTexture>();
    made->size = size;
    made->texture = RgbaTexture::make(gl_, size);
    return made;
}

std::optional<int> GenerativeTextureSource::takeWritableSlot() {
    // Searches once round the ring from the slot after the last one used. With three slots,
    // writeIndex_ 2 and slot 2 held, it takes slot 0 and sets writeIndex_ to 1.
    for (int step = 0; step < ringSize; ++step) {
        const int slot = (writeIndex_ + step) % ringSize;
        const auto& texture = outputTextures_[size_t(slot)];
        // Both tests are needed: a lease exists only once the dispatch is collected, and until
        // then only the in-flight list shows that the texture is in use.
        if (texture && !texture->isHeld() && !isInFlight(*texture)) {
            writeIndex_ = (slot + 1) % ringSize;
            return slot;
        }
    }
    return std::nullopt;
}

bool GenerativeTextureSource::isInFlight(const OutputTexture& texture) const {
    for (const Dispatch& dispatch : inFlight_)
        if (dispatch.texture.get() == &texture)
            return true;
    return false;
}

void GenerativeTextureSource::fillUniforms(QSizeF size) {
    // One copy taken under the lock, so the four levels belong to the same update.
    const AudioBandLevels levels = audioLevels();
    // Subtracting before narrowing to float keeps the small steps between frames that a large
    // clock value would lose.
    uniforms_.time = float(clock_.now() - startTime_);
    uniforms_.resolutionX = float(size.width());
    uniforms_.resolutionY = float(size.height());
    uniforms_._pad0 = 0;
    uniforms_.audioBass = levels.bass;
    uniforms_.audioMid = levels.mid;
    uniforms_.audioHigh = levels.high;
    uniforms_.audioRMS = levels.rms;
    uniforms_.param0 = parameters_[0];
    uniforms_.param1 = parameters_[1];
    uniforms_.param2 = parameters_[2];
    uniforms_.param3 = parameters_[3];
}

void GenerativeTextureSource::encode(const OutputTexture& output, QSize size) {
    // Made at the first dispatch and reused after that; setup() may run without it.
    if (!uniformBuffer_)
        gl_->glGenBuffers(1, &uniformBuffer_);
    gl_->glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    // A fresh store each frame: dispatches still in flight keep reading their own block.
    gl_->glBufferData(GL_UNIFORM_BUFFER, sizeof(GeneratorUniforms), &uniforms_, GL_STREAM_DRAW);
    gl_->glBindBuffer(GL_UNIFORM_BUFFER, 0);

    gl_->glUseProgram(program_->id());
    gl_->glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniformBuffer_);
    gl_->glBindImageTexture(0, output.texture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    // The same condition decides binding and unbinding, so unit 1 is left alone for kernels that
    // do not use it.
    const bool bindsPreviousFrame = needsPreviousFrame_ && previousFrameTexture_;
    if (bindsPreviousFrame)
        gl_->glBindImageTexture(1, previousFrameTexture_->texture, 0, GL_FALSE, 0, GL_READ_ONLY,
                                GL_RGBA8);
    gl_->glDispatchCompute(GLuint(groupsToCover(size.width(), workGroupSize_[0])),
                           GLuint(groupsToCover(size.height(), workGroupSize_[1])), 1);
    // Whoever reads the picture next (a sampler, the next dispatch's image load, a read-back)
    // sees every write of this dispatch.
    gl_->glMemoryBarrier(GL_ALL_BARRIER_BITS);
    // Clears the image units so that later GL work does not find this source's textures still
    // bound there.
    gl_->glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    if (bindsPreviousFrame)
        gl_->glBindImageTexture(1, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_RGBA8);
    gl_->glUseProgram(0);
}
