#pragma once

#include <QSize>
#include <qopengl.h>

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QOpenGLFunctions_4_3_Core;

// The output side of one overlay pass (particles, camera processing, composite): a ring of three
// RGBA textures, remade only when the wanted pixel size changes, and the passes in flight, at
// most a fixed number. The GPU's completion is seen by polling each pass's fence without
// waiting, so the render thread never blocks; completed() is always the newest texture whose
// pass finished, never the one just submitted.
//
// One caller at a time (the overlay manager serialises its frames); completed() from any
// thread. Textures of a ring that was remade stay until no pass can still hand them out.
class OverlayTextureRing {
public:
    static constexpr int slotCount = 3;
    // Whether the GPU has finished the work before the fence. The default asks GL without
    // waiting; tests replace it to hold passes in flight.
    using CompletionCheck = std::function<bool(QOpenGLFunctions_4_3_Core* gl, GLsync fence)>;

    explicit OverlayTextureRing(int maxInFlight);
    // Deletes the textures and fences now when a context is current, else leaves them to
    // GpuGarbage.
    ~OverlayTextureRing();
    OverlayTextureRing(const OverlayTextureRing&) = delete;
    OverlayTextureRing& operator=(const OverlayTextureRing&) = delete;

    // Takes in the passes the GPU has finished, oldest first.
    void collectFinished(QOpenGLFunctions_4_3_Core* gl);
    // As many passes in flight as allowed.
    bool isBusy() const { return int(inFlight_.size()) >= maxInFlight_; }
    // Remakes the three textures when slot 0 is not of this size (and sets the write index
    // back to 0).
    void ensureSize(QOpenGLFunctions_4_3_Core* gl, QSize size);
    // The texture of the slot at the write index, and the index moved on.
    GLuint takeSlot();
    // The pass writing `texture` has been encoded: fences it and hands it to the GPU.
    void submit(QOpenGLFunctions_4_3_Core* gl, GLuint texture);
    // The newest texture whose pass finished; none before the first.
    std::optional<GLuint> completed() const;

    void setCompletionCheck(CompletionCheck check) { isComplete_ = std::move(check); }

    // --- State for tests and diagnostics ---
    QSize size() const { return size_; }
    int writeIndex() const { return writeIndex_; }
    GLuint texture(int slot) const { return textures_.at(size_t(slot)); }

private:
    struct Pass {
        GLuint texture = 0;
        GLsync fence = nullptr;
    };

    void deleteRetired(QOpenGLFunctions_4_3_Core* gl);
    bool isCurrent(GLuint texture) const;

    const int maxInFlight_;
    std::array<GLuint, slotCount> textures_{};
    QSize size_;
    int writeIndex_ = 0;
    std::deque<Pass> inFlight_;
    std::vector<GLuint> retired_;
    CompletionCheck isComplete_;

    mutable std::mutex completedLock_;
    std::optional<GLuint> completed_;
};
