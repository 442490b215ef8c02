#pragma once

#include "render/EffectProgram.h"
#include "render/EffectProgramKey.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class GpuWorkThread;
class QOpenGLFunctions_4_3_Core;

// The effect programs of the process: the general one, which draws any frame, and up to
// `capacity` variants specialised on the keys frames asked for. A variant is compiled on a GPU
// work thread of its own, so switching an effect on never holds up a frame: until its variant
// is ready a frame is drawn with the general program, which shows the same picture. Variants
// are kept for the life of the process: deleting a program that another context has drawn with
// crashes the software rasteriser. Once `capacity` are made, frames of other keys are drawn with
// the general program.
class EffectProgramCache {
public:
    static constexpr std::size_t capacity = 32;

    EffectProgramCache(EffectProgram::Sources sources,
                       std::shared_ptr<const EffectProgram> general);
    ~EffectProgramCache();
    EffectProgramCache(const EffectProgramCache&) = delete;
    EffectProgramCache& operator=(const EffectProgramCache&) = delete;

    // Main thread: variants are built from now on, on a work thread made here.
    void startBuilding();
    // Main thread: lets the build under way finish and builds no more; frames of keys without
    // a variant are drawn with the general program.
    void stopBuilding();

    // Any thread: the program to draw a frame of the key with; the key's variant is asked for
    // when it is neither built nor being built.
    std::shared_ptr<const EffectProgram> programFor(EffectProgramKey key);
    // Any thread: the key's variant is built and kept.
    bool hasVariant(EffectProgramKey key) const;
    const std::shared_ptr<const EffectProgram>& general() const { return general_; }

private:
    struct Variant {
        EffectProgramKey key;
        // Null when it could not be built: the general program stands in.
        std::shared_ptr<const EffectProgram> program;
    };

    // The work thread, with its context current.
    void build(EffectProgramKey key, QOpenGLFunctions_4_3_Core* gl);

    const EffectProgram::Sources sources_;
    const std::shared_ptr<const EffectProgram> general_;
    mutable std::mutex mutex_;
    std::vector<Variant> variants_;
    std::vector<EffectProgramKey> building_;
    std::unique_ptr<GpuWorkThread> worker_;
};
