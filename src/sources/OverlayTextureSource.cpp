/*
 * Runs a particle simulation as OpenGL compute work and hands out finished pictures of it.
 * configure() fetches the kernels and makes the buffers; after that, renderFrame() takes a ring
 * slot, fills the uniform block, encodes the clear, update and render passes and submits the slot.
 * The ring decides whether a step may run, and what comes back is its completed picture, not the
 * one just encoded. The two particle buffers trade roles through useBufferA_, which must flip only
 * after the passes that use it are encoded.
 */
#include "sources/OverlayTextureSource.h"

#include "platform/GpuContext.h"
#include "platform/GpuGarbage.h"
#include "platform/ShaderProgram.h"
#include "sources/OverlayKernels.h"
#include "sources/OverlaySize.h"

#include <QOpenGLFunctions_4_3_Core>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace {

constexpr double firstStepSeconds = 1.0 / 30.0;
// Caps how far one step moves the particles: after a pause of 2 s the step still advances them by
// only 0.1 s, although the uniform time jumps by the full 2 s.
constexpr double longestStepSeconds = 0.1;

} // namespace

OverlayTextureSource::OverlayTextureSource(const Clock& clock)
    : clock_(clock), startTime_(clock.now()) {}

// Zero names are left out, so a source that was never configured has an empty list; deleting zero
// buffers is a valid call that does nothing. Without context functions at hand, the names go to
// GpuGarbage instead.
OverlayTextureSource::~OverlayTextureSource() {
    std::vector<GLuint> buffers;
    for (GLuint buffer : {particleBuffers_[0], particleBuffers_[1], uniformBuffer_})
        if (buffer)
            buffers.push_back(buffer);
    if (auto* gl = GpuContext::functions())
        gl->glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    else if (!buffers.empty())
        GpuGarbage::deleteLater({}, std::move(buffers));
}

void OverlayTextureSource::configure(QOpenGLFunctions_4_3_Core* gl) {
    if (isConfigured_)
        return;
    // Set before the kernels are fetched, so a failed fetch is not tried again: later calls return
    // at once and isReady() stays false.
    isConfigured_ = true;
    const auto clear = OverlayKernels::kernel(gl, QStringLiteral("overlay_clearTexture"));
    const auto update = OverlayKernels::kernel(gl, QStringLiteral("overlay_particleUpdate"));
    const auto render = OverlayKernels::kernel(gl, QStringLiteral("overlay_particleRender"));
    // All three kernels are stored or none, so there is never a partial set.
    if (clear.program && update.program && render.program) {
        clearKernel_ = clear;
        updateKernel_ = update;
        renderKernel_ = render;
    }
    // Zero-filled: every record starts empty, so the first step gives each a new particle.
    const std::vector<char> zeros(size_t(maxParticles) * particleRecordSize, 0);
    gl->glGenBuffers(2, particleBuffers_.data());
    for (GLuint buffer : particleBuffers_) {
        gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
        gl->glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(zeros.size()), zeros.data(),
                         GL_DYNAMIC_COPY);
    }
    gl->glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    // Only a name is made here; encode() gives the buffer its storage at every step.
    gl->glGenBuffers(1, &uniformBuffer_);
}

bool OverlayTextureSource::isReady() const {
    return clearKernel_.program && updateKernel_.program && renderKernel_.program &&
           particleBuffers_[0] && particleBuffers_[1];
}

std::optional<GLuint> OverlayTextureSource::renderFrame(QOpenGLFunctions_4_3_Core* gl,
                                                        QSizeF wanted) {
    if (!isConfigured_ || !isReady())
        return std::nullopt;
    ring_.collectFinished(gl);
    // This return comes before lastTime_ is touched, so the next real step covers the whole time
    // since the last real one, up to the cap.
    if (ring_.isBusy())
        return ring_.completed();

    const double now = clock_.now();
    const std::optional<double> previousTime = lastTime_;
    lastTime_ = now;
    // The texture size and the width and height in the uniform block both come from this capped
    // size, so the kernels and the output agree.
    const QSizeF size = OverlaySize::capped(wanted, maxRenderWidth);
    const QSize pixels = OverlaySize::pixels(size);
    ring_.ensureSize(gl, pixels);
    const GLuint output = ring_.takeSlot();
    fillUniforms(now, previousTime.value_or(now - firstStepSeconds), size);
    encode(gl, output, pixels);
    // The buffer just written holds the particles the next step starts from.
    useBufferA_ = !useBufferA_;
    ring_.submit(gl, output);
    ++stepCount_;
    return ring_.completed();
}

void OverlayTextureSource::fillUniforms(double now, double previousTime, QSizeF size) {
    // Subtracted as doubles and narrowed afterwards: a large clock reading turned into a float
    // first would lose the small differences between steps.
    uniforms_.time = float(now - startTime_);
    uniforms_.deltaTime = float(std::min(now - previousTime, longestStepSeconds));
    uniforms_.width = float(size.width());
    uniforms_.height = float(size.height());
    uniforms_.bass = audioLevels_.bass;
    uniforms_.mid = audioLevels_.mid;
    uniforms_.high = audioLevels_.high;
    uniforms_.rms = audioLevels_.rms;
    uniforms_.style = settings_.style;
    uniforms_.density = settings_.density;
    uniforms_.speed = settings_.speed;
    uniforms_.particleSize = settings_.particleSize;
    uniforms_.colorMode = settings_.colorMode;
    uniforms_.opacity = settings_.opacity;
    uniforms_.seed = float(QRandomGenerator::global()->bounded(1000.0));
    uniforms_._pad = 0;
}

void OverlayTextureSource::encode(QOpenGLFunctions_4_3_Core* gl, GLuint output, QSize size) {
    using OverlayKernels::groupsToCover;
    gl->glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
    // A fresh store each step: steps still in flight keep reading their own block.
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof(ParticleUniforms), &uniforms_, GL_STREAM_DRAW);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // Uniform and shader storage buffers have separate binding points, so index 0 here does not
    // clash with storage index 0 below.
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, uniformBuffer_);

    gl->glUseProgram(clearKernel_.program->id());
    OverlayKernels::writeImage(gl, clearKernel_, output, size);

    gl->glUseProgram(updateKernel_.program->id());
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, currentBuffer());
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, nextBuffer());
    gl->glDispatchCompute(groupsToCover(maxParticles, updateKernel_.workGroupSize[0]), 1, 1);
    // Makes the moved particles visible to the render pass, which reads the same buffer through a
    // storage binding.
    gl->glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT);

    gl->glUseProgram(renderKernel_.program->id());
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, nextBuffer());
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, 0);
    gl->glBindImageTexture(0, output, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    gl->glDispatchCompute(groupsToCover(maxParticles, renderKernel_.workGroupSize[0]), 1, 1);
    // Whoever reads the picture next (a sampler of another pass or renderer, a read-back) sees
    // every write of the step.
    gl->glMemoryBarrier(GL_ALL_BARRIER_BITS);

    // Bindings are context state and would otherwise carry over into whatever runs next in this
    // context.
    gl->glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
    gl->glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);
    gl->glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gl->glUseProgram(0);
}
