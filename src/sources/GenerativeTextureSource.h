#pragma once

#include "audio/AudioBandLevels.h"
#include "platform/HostClock.h"
#include "render/TextureSource.h"
#include "sources/GeneratorType.h"
#include "sources/GeneratorUniforms.h"

#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class ShaderProgram;

// The picture of a generator song: each frame one compute kernel writes an RGBA texture from
// the GeneratorUniforms block (time since the source was made, the output size, the four live
// audio levels, four parameters). The kernel is a built-in generator's or a custom one's.
//
// Output goes into a ring of three textures with at most two dispatches in flight; completion
// is seen by polling each dispatch's fence without waiting, so the render thread never blocks
// on the GPU, and frame() always hands out the newest finished picture, never the one it has
// just dispatched. With feedback, the kernel reads the picture of the dispatch before it at
// image unit 1 (all zero before the first).
//
// A custom kernel's dispatch that the GPU has not finished within the stall bound after it was
// sent is late: the source sends no more work and keeps showing its last finished picture, so
// the output goes on at its own rate, and looks again at every call. Once the late picture is
// finished it shows and the kernel goes on, so a good kernel whose frame waited behind other
// work on a busy machine still plays; a kernel that never finishes stays stopped. The time the
// dispatch call itself takes (a software rasteriser runs the compute work inside it) is not
// counted: the picture is finished when the call returns.
//
// Made and destroyed on the main thread; setup() and frame() on the render thread of the view
// that pulls it; cachedFrame() and the audio levels from any thread.
class GenerativeTextureSource final : public TextureSource {
public:
    static constexpr int ringSize = 3;
    static constexpr int maxFramesInFlight = 2;
    static constexpr std::chrono::milliseconds stallBound{2000};
    // Whether the GPU has finished the work before the fence. The default asks GL without
    // waiting; tests replace it to hold dispatches in flight.
    using CompletionCheck = std::function<bool(QOpenGLFunctions_4_3_Core* gl, GLsync fence)>;

    // Draws with the kernel "generator_<kernelName>": the custom program when one is given,
    // else the shipped kernel of that name. Time starts now on the clock. No GPU work.
    GenerativeTextureSource(QString kernelName, bool needsPreviousFrame,
                            std::shared_ptr<const ShaderProgram> customLibrary = nullptr,
                            const Clock& clock = HostClock::shared());
    // A built-in generator: its raw value as the kernel name, feedback only for Feedback Loop.
    static std::shared_ptr<GenerativeTextureSource>
    makeBuiltIn(GeneratorType type, const Clock& clock = HostClock::shared());
    // A custom kernel, drawn by its own program only: without one (the kernel did not compile)
    // the source draws nothing, never a shipped kernel of the same name.
    static std::shared_ptr<GenerativeTextureSource>
    makeCustom(QString kernelName, bool needsPreviousFrame,
               std::shared_ptr<const ShaderProgram> program,
               const Clock& clock = HostClock::shared());
    ~GenerativeTextureSource() override;
    GenerativeTextureSource(const GenerativeTextureSource&) = delete;
    GenerativeTextureSource& operator=(const GenerativeTextureSource&) = delete;

    const QString& kernelName() const { return kernelName_; }
    bool needsPreviousFrame() const { return needsPreviousFrame_; }

    // Finds the kernel and makes its pipeline on the first call; a failure is logged and never
    // retried (the source then draws nothing). A later call only switches to the new context.
    void setup(QOpenGLFunctions_4_3_Core* gl) override;
    // Dispatches the next picture when a slot is free and returns the newest finished one.
    // Nothing before setup, without a pipeline, or for a size below 1 by 1. hostTime is unused:
    // the source keeps its own time base.
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override;
    // The newest finished picture.
    std::optional<TextureFrame> cachedFrame() const override;
    int preferredFPS() const override { return 60; }
    bool needsFPSUpdate() const override { return needsFPSUpdate_; }
    void setNeedsFPSUpdate(bool isNeeded) override { needsFPSUpdate_ = isNeeded; }

    // Written by the playback clock (main thread); each dispatch takes the four as one value.
    AudioBandLevels audioLevels() const;
    void setAudioLevels(AudioBandLevels levels);

    // --- Render thread: state for tests and diagnostics ---
    // The pipeline exists.
    bool isReady() const { return program_ != nullptr; }
    // A dispatch is late (unfinished past the stall bound): no more are made until it finishes.
    bool isStalled() const { return isStalled_; }
    // Dispatches made so far, and those not yet seen finished.
    uint64_t dispatchCount() const { return dispatchCount_; }
    int framesInFlight() const { return int(inFlight_.size()); }
    // Pixel size of the ring (0 by 0 before the first dispatch).
    QSize outputSize() const { return outputSize_; }
    // The ring slot the next dispatch writes, and the texture of a slot (0 when empty).
    int writeIndex() const { return writeIndex_; }
    GLuint outputTexture(int slot) const;
    // What image unit 1 receives on the next dispatch (0 without feedback).
    GLuint previousFrameTexture() const;
    // The block of the last dispatch.
    const GeneratorUniforms& lastUniforms() const { return uniforms_; }
    void setCompletionCheck(CompletionCheck check) { isComplete_ = std::move(check); }

private:
    struct OutputTexture;
    struct Dispatch {
        std::shared_ptr<OutputTexture> texture;
        GLsync fence = nullptr;
        QSizeF size;
        // When the dispatch call returned, on the source's clock.
        double sentAt = 0;
    };

    void collectFinishedDispatches();
    // Whether a custom kernel's oldest dispatch is late: nothing more is sent until it finishes.
    // Says so in the log when the kernel stops and when it goes on. The shipped kernels are known
    // to be light: a machine busy for a moment never stops them.
    bool waitsForLateDispatch();
    void ensureOutputTextures(QSize size);
    std::shared_ptr<OutputTexture> makeTexture(QSize size) const;
    // The next slot in ring order whose texture is neither in flight nor held by a frame.
    std::optional<int> takeWritableSlot();
    bool isInFlight(const OutputTexture& texture) const;
    void fillUniforms(QSizeF size);
    void encode(const OutputTexture& output, QSize size);

    const QString kernelName_;
    const bool needsPreviousFrame_;
    const std::shared_ptr<const ShaderProgram> customLibrary_;
    // Never falls back to the shipped kernels.
    bool isCustomOnly_ = false;
    const Clock& clock_;
    const double startTime_;
    // No operation changes them.
    const std::array<float, 4> parameters_{0.5f, 0.5f, 0.5f, 0.0f};

    // Render thread.
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    bool isSetUp_ = false;
    std::shared_ptr<const ShaderProgram> program_;
    std::array<GLint, 3> workGroupSize_{1, 1, 1};
    GLuint uniformBuffer_ = 0;
    std::array<std::shared_ptr<OutputTexture>, ringSize> outputTextures_;
    int writeIndex_ = 0;
    QSize outputSize_;
    std::shared_ptr<OutputTexture> previousFrameTexture_;
    std::deque<Dispatch> inFlight_;
    GeneratorUniforms uniforms_;
    uint64_t dispatchCount_ = 0;
    bool isStalled_ = false;
    CompletionCheck isComplete_;

    mutable std::mutex frameLock_;
    std::optional<TextureFrame> lastCompletedFrame_;

    mutable std::mutex audioLevelsLock_;
    AudioBandLevels audioLevels_;

    std::atomic<bool> needsFPSUpdate_{true};
};
