#pragma once

#include "render/TextureSource.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class MediaPlayer;
class VideoFrameUploader;

// The texture source of a video deck: shows the pictures of a media player. Pictures are
// uploaded on the render thread as they come due and kept as the cached frame, which is shown
// again while no new picture comes (a paused player) and is what other views draw. The cached
// frame belongs to the item it came from: a new item (one that fails included) shows nothing
// until its own first picture.
class VideoTextureSource final : public QObject, public TextureSource {
    Q_OBJECT
public:
    // The uploads are recycled every this many new pictures.
    static constexpr uint64_t textureCacheFlushInterval = 600;

    // Main thread. Follows the player's current item from now on (and at once).
    explicit VideoTextureSource(std::shared_ptr<MediaPlayer> player, QObject* parent = nullptr);
    ~VideoTextureSource() override;

    std::shared_ptr<MediaPlayer> player() const { return player_; }

    void setup(QOpenGLFunctions_4_3_Core* gl) override;
    std::optional<TextureFrame> frame(double hostTime, QSizeF outputSize) override;
    std::optional<TextureFrame> cachedFrame() const override;
    int preferredFPS() const override { return preferredFPS_; }
    bool needsFPSUpdate() const override { return needsFPSUpdate_; }
    void setNeedsFPSUpdate(bool isNeeded) override { needsFPSUpdate_ = isNeeded; }
    bool hasNothingToShow() const override { return !hasItem_; }
    int64_t takeMissedFrames() override;

    // New pictures taken so far, and how many times the uploads were recycled (render thread).
    uint64_t frameCount() const { return frameCount_; }
    uint64_t textureCacheFlushCount() const { return flushCount_; }
    // Texture sets alive (render thread).
    size_t textureSetCount() const;

    // The drawing rate for a video of nominal frame rate r: a little above the video's rate,
    // so that no picture is missed, and at most 60.
    static int preferredFPSForFrameRate(float rate);

private:
    void currentItemChanged();
    void applyFrameRate(double rate);
    // The cached frame while it is of the player's current item; with cachedFrameMutex_ held.
    std::optional<TextureFrame> cachedFrameOfCurrentItem() const;

    std::shared_ptr<MediaPlayer> player_;
    QOpenGLFunctions_4_3_Core* gl_ = nullptr;      // set by setup()
    std::unique_ptr<VideoFrameUploader> uploader_; // made by setup()
    std::atomic<int> preferredFPS_{30};
    std::atomic<bool> needsFPSUpdate_{false};
    uint64_t frameCount_ = 0;
    uint64_t flushCount_ = 0;
    mutable std::mutex cachedFrameMutex_;
    std::optional<TextureFrame> cachedFrame_;
    // Counts the player's items (main thread); the cached frame is of item cachedItemNumber_.
    std::atomic<uint64_t> itemNumber_{0};
    std::atomic<bool> hasItem_{false};
    uint64_t cachedItemNumber_ = 0;
    QMetaObject::Connection itemStatusConnection_;
};
