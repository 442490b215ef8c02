#pragma once

#include "audio/AudioBandLevels.h"
#include "platform/HostClock.h"
#include "sources/OverlayKernels.h"
#include "sources/OverlayTextureRing.h"
#include "sources/ParticleSettings.h"
#include "sources/ParticleUniforms.h"

#include <QSizeF>
#include <qopengl.h>

#include <array>
#include <memory>
#include <optional>

class QOpenGLFunctions_4_3_Core;

// The particle overlay: 5000 particles simulated on the GPU. Each step runs three compute
// passes in order — clear the output, move the particles from the current buffer into the next,
// draw the moved particles into the output — with a memory barrier between them, then swaps the
// two buffers. The output is at most 480 pixels wide (the renderer scales it up), with
// premultiplied alpha on transparent black.
//
// The step advances the simulation by the real time since the step before, and at most two
// steps are in flight: a call that finds both busy returns the newest finished picture and
// leaves the simulation alone. The picture returned is always one whose GPU work has finished,
// so it trails the simulation by at least one step.
//
// Made, fed and stepped by the overlay manager, one caller at a time, on render threads with a
// context of the share group current (each call may come from another context).
class OverlayTextureSource {
public:
    static constexpr int maxRenderWidth = 480;
    static constexpr int maxParticles = 5000;
    static constexpr int particleRecordSize = 48;
    static constexpr int maxFramesInFlight = 2;

    // The time of every step counts from now on the clock.
    explicit OverlayTextureSource(const Clock& clock = HostClock::shared());
    ~OverlayTextureSource();
    OverlayTextureSource(const OverlayTextureSource&) = delete;
    OverlayTextureSource& operator=(const OverlayTextureSource&) = delete;

    // The first call takes the three kernels and makes both particle buffers, zero-filled; later
    // calls change nothing. Without all three kernels no step is ever made.
    void configure(QOpenGLFunctions_4_3_Core* gl);

    // The inputs of the next step.
    void setAudioLevels(AudioBandLevels levels) { audioLevels_ = levels; }
    AudioBandLevels audioLevels() const { return audioLevels_; }
    void setSettings(const ParticleSettings& settings) { settings_ = settings; }
    const ParticleSettings& settings() const { return settings_; }

    // Steps the simulation for an output of the wanted pixel size and returns the newest
    // finished picture; none before configure(), without the kernels, or before any step has
    // finished.
    std::optional<GLuint> renderFrame(QOpenGLFunctions_4_3_Core* gl, QSizeF wanted);

    // --- State for tests, benchmarks and diagnostics ---
    bool isConfigured() const { return isConfigured_; }
    bool isReady() const;
    // The buffer holding the particles the next step starts from, and the other one.
    GLuint currentBuffer() const { return particleBuffers_[useBufferA_ ? 0 : 1]; }
    GLuint nextBuffer() const { return particleBuffers_[useBufferA_ ? 1 : 0]; }
    bool usesBufferA() const { return useBufferA_; }
    const ParticleUniforms& lastUniforms() const { return uniforms_; }
    int stepCount() const { return stepCount_; }
    OverlayTextureRing& ring() { return ring_; }

private:
    void fillUniforms(double now, double previousTime, QSizeF size);
    void encode(QOpenGLFunctions_4_3_Core* gl, GLuint output, QSize size);

    const Clock& clock_;
    const double startTime_;
    bool isConfigured_ = false;
    OverlayKernels::Kernel clearKernel_;
    OverlayKernels::Kernel updateKernel_;
    OverlayKernels::Kernel renderKernel_;
    std::array<GLuint, 2> particleBuffers_{};
    GLuint uniformBuffer_ = 0;
    bool useBufferA_ = true;
    OverlayTextureRing ring_{maxFramesInFlight};
    AudioBandLevels audioLevels_;
    ParticleSettings settings_;
    ParticleUniforms uniforms_;
    // Time of the step before, on the clock; none before the first step.
    std::optional<double> lastTime_;
    int stepCount_ = 0;
};
