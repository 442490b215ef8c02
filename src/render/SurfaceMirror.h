#pragma once

#include "render/TextureFrame.h"

#include <QSize>
#include <qopengl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QOpenGLFunctions_4_3_Core;

// The picture of one player surface, scaled down, for another to show: the stage output's
// picture in the main window's live preview, so that the preview shows what the output drew
// instead of drawing the decks a second time. The output copies its picture at most 30 times a
// second, and only while a reader wants it at a size; the reader draws the latest copy. A
// picture drawn between two copies is copied once the next is due, so the last picture the
// output drew always reaches the reader.
//
// The copies live in a small ring of textures of the process's share group; one that a reader
// still holds (its frame is alive) is never written again, so the reader's GPU work never sees
// it change. When the reader holds every copy the writer is refused; it is woken once the reader
// lets go of one, since an output at rest draws no picture that would try again. Any thread for
// the reader's side; the writer's side runs on the output's render thread.
class SurfaceMirror {
public:
    SurfaceMirror();
    ~SurfaceMirror();
    SurfaceMirror(const SurfaceMirror&) = delete;
    SurfaceMirror& operator=(const SurfaceMirror&) = delete;

    // --- Reader ---
    // The pixel size the reader shows the picture at; empty: no copies are wanted.
    void setWantedSize(QSize size);
    // Called on the writer's render thread after each new copy (the reader wakes to draw it);
    // none calls nothing. Under the mirror's lock: it must only post work elsewhere.
    void setPictureListener(std::function<void()> listener);
    // The latest copy (top row at t = 1, `ready` signalled once it is written), or none yet;
    // with the number of copies made so far.
    std::optional<TextureFrame> picture(quint64* number = nullptr) const;

    // --- Writer ---
    // Called after a copy was refused (every copy in use) once a reader lets go of one, on the
    // reader's thread: it must only post work to the writer.
    void setWriterListener(std::function<void()> listener);

    // --- Writer (render thread, its context current) ---
    // Whether a reader wants copies.
    bool isWanted() const;
    // Whether a copy is wanted at `time` (host seconds): a reader wants one and the last copy
    // is at least a 30th of a second old.
    bool isCopyDue(double time) const;
    // Copies the framebuffer `source` of `sourceSize` (top row at the top, as the GPU draws)
    // into the next free texture at the wanted size, scaled, and makes it the latest picture.
    // False when nothing was copied (no reader wants it, or every copy is still in use).
    bool copy(QOpenGLFunctions_4_3_Core* gl, GLuint source, QSize sourceSize, double time);
    // Deletes the writer's framebuffers and forgets its pictures; textures a reader still holds go
    // once it lets go.
    void release(QOpenGLFunctions_4_3_Core* gl);

private:
    struct Slot;
    struct Lease;
    struct Refusal;

    // A slot no frame holds, made while the ring is not full; none when every copy is in use.
    std::shared_ptr<Slot> freeSlot();

    mutable std::mutex mutex_;
    QSize wantedSize_;
    std::function<void()> listener_;
    std::optional<TextureFrame> latest_;
    quint64 copyCount_ = 0;

    // Shared with the copies handed out, which may outlive the mirror.
    std::shared_ptr<Refusal> refusal_;

    // Writer only.
    std::vector<std::shared_ptr<Slot>> slots_;
    double lastCopyTime_ = -1;
};
