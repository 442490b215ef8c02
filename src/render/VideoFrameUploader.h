#pragma once

#include "render/TextureFrame.h"

#include <memory>
#include <optional>
#include <vector>

class QOpenGLFunctions_4_3_Core;
struct VideoFrame;

// Uploads decoded pictures into GL textures on the render thread, straight from their planes,
// into a small ring of texture sets. A set is written again only when no frame made
// from it is alive any more (renderers hold a frame until the GPU is done with it), so the GPU
// never reads a texture while it is overwritten.
class VideoFrameUploader {
public:
    // The most texture sets alive at once: frames in flight (3), the cached frame, and one to
    // write.
    static constexpr size_t maxSets = 6;

    explicit VideoFrameUploader(QOpenGLFunctions_4_3_Core* gl);
    // Deletes the textures now when a context is current, else leaves them to GpuGarbage.
    ~VideoFrameUploader();
    VideoFrameUploader(const VideoFrameUploader&) = delete;
    VideoFrameUploader& operator=(const VideoFrameUploader&) = delete;

    // None when every set is still in use or the upload failed.
    std::optional<TextureFrame> upload(const VideoFrame& picture);
    // Deletes the sets that no frame uses (frees memory after size changes).
    void flush();
    // Works through another context's functions from now on (render thread).
    void setFunctions(QOpenGLFunctions_4_3_Core* gl) { gl_ = gl; }
    // Texture sets alive.
    size_t setCount() const { return sets_.size(); }

private:
    struct TextureSet;
    std::shared_ptr<TextureSet> freeSet(const VideoFrame& picture);

    QOpenGLFunctions_4_3_Core* gl_;
    std::vector<std::shared_ptr<TextureSet>> sets_;
};
