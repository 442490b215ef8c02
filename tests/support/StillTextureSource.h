#pragma once

#include "platform/media/VideoFrame.h"
#include "render/TextureSource.h"

#include <QColor>
#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>

class VideoFrameUploader;

// A texture source that shows one still picture, uploaded through the video uploader, for tests
// and benchmarks of the renderer. It counts how it is called and can change its picture.
class StillTextureSource : public TextureSource {
public:
    explicit StillTextureSource(VideoFrame picture);
    ~StillTextureSource() override;

    // The picture as the decoder would give it: RGBA, or 4:2:0 YCbCr (NV12 for 8 bits, P010 for
    // 10) made from the image's colours with the matrix and range.
    static VideoFrame picture(const QImage& image, VideoFrameLayout layout = VideoFrameLayout::Rgba,
                              bool isVideoRange = true, YCbCrMatrix matrix = YCbCrMatrix::bt709);
    // A picture with something everywhere: red rises to the right, green downwards, blue in a
    // fine checkerboard. Nothing in it is symmetric.
    static QImage testPattern(QSize size);

    // Shown from the next frame() on (any thread).
    void setPicture(VideoFrame picture);

    void setup(QOpenGLFunctions_4_3_Core* gl) override;
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override;
    std::optional<TextureFrame> cachedFrame() const override;
    int preferredFPS() const override { return preferredFPS_; }
    bool needsFPSUpdate() const override { return needsFPSUpdate_; }
    void setNeedsFPSUpdate(bool isNeeded) override { needsFPSUpdate_ = isNeeded; }
    // A new rate, raising needsFPSUpdate as a video source does for a new clip.
    void setPreferredFPS(int fps);

    int setupCount() const { return setupCount_; }
    int frameCount() const { return frameCount_; }
    int cachedFrameCount() const { return cachedFrameCount_; }
    // The host time of the last frame() call.
    double lastHostTime() const { return lastHostTime_; }

private:
    mutable std::mutex mutex_;
    VideoFrame picture_;
    bool isPictureNew_ = true;
    std::optional<TextureFrame> cached_;
    std::unique_ptr<VideoFrameUploader> uploader_;
    std::atomic<int> preferredFPS_{60};
    std::atomic<bool> needsFPSUpdate_{false};
    std::atomic<int> setupCount_{0};
    std::atomic<int> frameCount_{0};
    mutable std::atomic<int> cachedFrameCount_{0};
    std::atomic<double> lastHostTime_{0};
};
