/*
 * Turns a decoded picture into a TextureFrame by way of a reusable texture set. upload() asks
 * freeSet() for a set no frame holds, copies the planes into it, puts a fence behind the copy and
 * returns a frame that shares ownership of the set. That shared ownership is the whole
 * bookkeeping: a use count of 1 means only the ring holds the set, so it may be rewritten or
 * deleted. All GL calls need a current context that shares these textures.
 */
#include "render/VideoFrameUploader.h"

#include "platform/GpuGarbage.h"
#include "platform/media/VideoFrame.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_3_Core>


namespace {

struct PlaneFormat {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

// NV12 as R8 + RG8, the 16-bit layouts as R16 + RG16, RGBA as one RGBA8 texture.
PlaneFormat planeFormat(VideoFrameLayout layout, int plane) {
    switch (layout) {
    case VideoFrameLayout::Nv12:
        return plane == 0 ? PlaneFormat{GL_R8, GL_RED, GL_UNSIGNED_BYTE}
                          : PlaneFormat{GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case VideoFrameLayout::P010:
    case VideoFrameLayout::P010LowBits:
        return plane == 0 ? PlaneFormat{GL_R16, GL_RED, GL_UNSIGNED_SHORT}
                          : PlaneFormat{GL_RG16, GL_RG, GL_UNSIGNED_SHORT};
    case VideoFrameLayout::Rgba:
        // RGBA shares the return below, which also gives the function a result for a value outside
        // the enum.
        break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

} // namespace

// The textures of one picture and the fence of the last upload.
struct VideoFrameUploader::TextureSet {
    VideoFrameLayout layout = VideoFrameLayout::Nv12;
    int width = 0;
    int height = 0;
    GLuint textures[2] = {0, 0};
    GLsync fence = nullptr;

    bool fits(const VideoFrame& picture) const {
        return layout == picture.layout && width == picture.width && height == picture.height;
    }
};

VideoFrameUploader::VideoFrameUploader(QOpenGLFunctions_4_3_Core* gl) : gl_(gl) {}

VideoFrameUploader::~VideoFrameUploader() {
    std::vector<GLuint> textures;
    for (const auto& set : sets_) {
        for (GLuint texture : set->textures)
            if (texture)
                textures.push_back(texture);
        if (set->fence && QOpenGLContext::currentContext())
            gl_->glDeleteSync(set->fence);
    }
    if (QOpenGLContext::currentContext())
        gl_->glDeleteTextures(GLsizei(textures.size()), textures.data());
    else
        GpuGarbage::deleteLater(std::move(textures), {});
}

// Sets still held by a frame move to the kept list and stay in the ring; the others lose their GL
// objects here and their memory when the list is replaced.
void VideoFrameUploader::flush() {
    std::vector<std::shared_ptr<TextureSet>> kept;
    for (auto& set : sets_) {
        if (set.use_count() > 1) {
            kept.push_back(std::move(set));
            continue;
        }
        gl_->glDeleteTextures(2, set->textures);
        if (set->fence)
            gl_->glDeleteSync(set->fence);
    }
    sets_ = std::move(kept);
}

// Prefers a free set of the same layout and size, which needs no GL work. Failing that it reshapes
// the last free set it saw, and it makes a new one only when all are in use, so the ring grows no
// further than the frames held at once demand. With six sets in use it gives null.
std::shared_ptr<VideoFrameUploader::TextureSet>
VideoFrameUploader::freeSet(const VideoFrame& picture) {
    std::shared_ptr<TextureSet> reusable;
    for (const auto& set : sets_) {
        if (set.use_count() > 1)
            continue; // a frame made from it is alive
        if (set->fits(picture))
            return set;
        reusable = set;
    }
    if (!reusable) {
        if (sets_.size() >= maxSets)
            return nullptr;
        reusable = std::make_shared<TextureSet>();
        sets_.push_back(reusable);
    }
    // Shape the set for this picture.
    gl_->glDeleteTextures(2, reusable->textures);
    // A one-plane picture fills only the first name. The second must then be 0, since upload()
    // passes it on as chromaTexture and hasChroma() tests it.
    reusable->textures[0] = reusable->textures[1] = 0;
    reusable->layout = picture.layout;
    reusable->width = picture.width;
    reusable->height = picture.height;
    for (int plane = 0; plane < picture.planeCount(); ++plane) {
        const PlaneFormat format = planeFormat(picture.layout, plane);
        gl_->glGenTextures(1, &reusable->textures[plane]);
        gl_->glBindTexture(GL_TEXTURE_2D, reusable->textures[plane]);
        // This storage is immutable: it can't be given another size or format, which is why a
        // reshaped set gets new texture names.
        gl_->glTexStorage2D(GL_TEXTURE_2D, 1, format.internalFormat, picture.planeWidth(plane),
                            picture.planeHeight(plane));
        gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The default wrap mode repeats the texture, so linear filtering at a border would blend
        // in the opposite edge.
        gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return reusable;
}

std::optional<TextureFrame> VideoFrameUploader::upload(const VideoFrame& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    auto set = freeSet(picture);
    if (!set)
        return std::nullopt;

    // Straight from the decoded planes (in the decoder's own memory where the picture is read
    // in place): one copy, which the driver makes. (Through a pixel buffer it is two, and Mesa's
    // software driver makes the second a draw of its own.)
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int plane = 0; plane < picture.planeCount(); ++plane) {
        const PlaneFormat format = planeFormat(picture.layout, plane);
        // GL counts the row length in pixels, not bytes: lines of 2048 bytes at 2 bytes a pixel
        // give 1024. This skips any padding after the visible pixels. The alignment of 1 set above
        // stops GL from rounding each row up to a multiple of 4 bytes.
        gl_->glPixelStorei(GL_UNPACK_ROW_LENGTH,
                           picture.planeLineBytes(plane) / picture.pixelBytes(plane));
        gl_->glBindTexture(GL_TEXTURE_2D, set->textures[plane]);
        gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.planeWidth(plane),
                             picture.planeHeight(plane), format.format, format.type,
                             picture.planeData(plane));
    }
    gl_->glBindTexture(GL_TEXTURE_2D, 0);
    // Unpack settings belong to the context and outlast this call, so they go back to GL's
    // defaults for the next upload made there.
    gl_->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // The old fence can go because the set was free: no living frame still carries it.
    if (set->fence)
        gl_->glDeleteSync(set->fence);
    set->fence = gl_->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl_->glFlush(); // the fence reaches the GPU, so other contexts can wait for it

    TextureFrame frame;
    frame.texture = set->textures[0];
    frame.chromaTexture = set->textures[1];
    frame.size = QSizeF(picture.width, picture.height);
    frame.isVideoRange = picture.isVideoRange;
    frame.colorMatrix = picture.colorMatrix;
    frame.codeScale = VideoFrame::codeScale(picture.layout);
    frame.ready = set->fence;
    // Raises the use count above 1, so freeSet() and flush() pass the set over until the last copy
    // of the frame is gone. The frame's fence is borrowed from the set and stays valid for the
    // same time.
    frame.hold = set;
    return frame;
}
