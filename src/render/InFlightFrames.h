#pragma once

#include "render/TextureFrame.h"

#include <qopengl.h>

#include <array>
#include <functional>
#include <optional>

class QOpenGLFunctions_4_3_Core;

// The frames a renderer has handed to the GPU and not yet seen finished, at most three. A slot
// is only ever tried, never waited for: asking for one first polls the fences of the committed
// frames, and every frame the GPU has finished frees its slot. A slot keeps the frame it drew
// until then, so the frame's source does not write into textures the GPU still reads. Render
// thread only.
class InFlightFrames {
public:
    static constexpr int slotCount = 3;
    // Whether the GPU has passed the fence. The default asks GL without waiting.
    using CompletionCheck = std::function<bool(QOpenGLFunctions_4_3_Core* gl, GLsync fence)>;

    InFlightFrames();

    // A free slot, or none when all three frames are still in flight.
    std::optional<int> tryAcquire(QOpenGLFunctions_4_3_Core* gl);
    // Gives back a slot that drew nothing.
    void release(int slot);
    // The slot's frame went to the GPU; the slot is freed once the fence has passed.
    void commit(int slot, GLsync fence, TextureFrame frame);
    // Frames committed and not yet seen finished.
    int pendingCount() const;
    // Forgets every frame, deleting the fences (context current).
    void clear(QOpenGLFunctions_4_3_Core* gl);

    // Replaces how completion is seen (tests hold frames in flight with it).
    void setCompletionCheck(CompletionCheck check) { isComplete_ = std::move(check); }

private:
    enum class State { free, acquired, pending };
    struct Slot {
        State state = State::free;
        GLsync fence = nullptr;
        std::optional<TextureFrame> frame;
    };

    void finish(QOpenGLFunctions_4_3_Core* gl, Slot& slot);

    std::array<Slot, slotCount> slots_;
    CompletionCheck isComplete_;
};
