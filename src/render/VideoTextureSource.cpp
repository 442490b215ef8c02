#include "render/VideoTextureSource.h"

#include "platform/GpuGarbage.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrame.h"
#include "render/VideoFrameUploader.h"

#include <algorithm>
#include <cmath>

VideoTextureSource::VideoTextureSource(std::shared_ptr<MediaPlayer> player, QObject* parent)
    : QObject(parent), player_(std::move(player)) {
    connect(player_.get(), &MediaPlayer::currentItemChanged, this,
            &VideoTextureSource::currentItemChanged);
    currentItemChanged();
}

VideoTextureSource::~VideoTextureSource() = default;

int VideoTextureSource::preferredFPSForFrameRate(float rate) {
    if (rate <= 0)
        return 30;
    if (rate <= 24.5f)
        return 25;
    if (rate <= 25.5f)
        return 26;
    if (rate <= 30.5f)
        return 31;
    if (rate <= 50.5f)
        return 51;
    return std::min(int(std::ceil(rate)) + 1, 60);
}

void VideoTextureSource::currentItemChanged() {
    ++itemNumber_;
    disconnect(itemStatusConnection_);
    const auto item = player_->currentItem();
    hasItem_ = item != nullptr;
    if (!item)
        return;
    needsFPSUpdate_ = true;
    // The frame rate is known once the item's tracks are read; a failed item leaves the rate.
    auto readRate = [this, weakItem = std::weak_ptr<MediaItem>(item)] {
        const auto current = weakItem.lock();
        if (current && current == player_->currentItem() &&
            current->status() == MediaItem::Status::ReadyToPlay) {
            disconnect(itemStatusConnection_);
            applyFrameRate(current->nominalFrameRate());
        }
    };
    itemStatusConnection_ = connect(item.get(), &MediaItem::statusChanged, this, readRate);
    if (item->status() == MediaItem::Status::ReadyToPlay)
        QMetaObject::invokeMethod(this, readRate, Qt::QueuedConnection);
}

void VideoTextureSource::applyFrameRate(double rate) {
    preferredFPS_ = preferredFPSForFrameRate(float(rate));
    needsFPSUpdate_ = true;
}

void VideoTextureSource::setup(QOpenGLFunctions_4_3_Core* gl) {
    // A view that starts pulling may draw with another context than the one before (which may
    // be gone with its window): work through the new one's functions. The textures belong to
    // the whole share group and stay.
    gl_ = gl;
    if (uploader_)
        uploader_->setFunctions(gl);
    else
        uploader_ = std::make_unique<VideoFrameUploader>(gl);
}

size_t VideoTextureSource::textureSetCount() const {
    return uploader_ ? uploader_->setCount() : 0;
}

std::optional<TextureFrame> VideoTextureSource::frame(double hostTime, QSizeF) {
    if (gl_)
        GpuGarbage::collect(gl_);
    // Read before the picture is taken: a picture of an item replaced meanwhile is cached under
    // the old number and so never shown.
    const uint64_t itemNumber = itemNumber_;
    const auto picture = player_->frameForItemTime(player_->itemTimeForHostTime(hostTime));
    if (!picture)
        return cachedFrame();
    if (++frameCount_ % textureCacheFlushInterval == 0 && uploader_) {
        uploader_->flush();
        ++flushCount_;
    }
    std::optional<TextureFrame> made;
    if (uploader_)
        made = uploader_->upload(*picture);
    std::lock_guard lock(cachedFrameMutex_);
    if (made) {
        cachedFrame_ = made;
        cachedItemNumber_ = itemNumber;
    }
    return cachedFrameOfCurrentItem();
}

int64_t VideoTextureSource::takeMissedFrames() {
    return player_->takeMissedFrameCount();
}

std::optional<TextureFrame> VideoTextureSource::cachedFrame() const {
    std::lock_guard lock(cachedFrameMutex_);
    return cachedFrameOfCurrentItem();
}

std::optional<TextureFrame> VideoTextureSource::cachedFrameOfCurrentItem() const {
    if (cachedItemNumber_ != itemNumber_)
        return std::nullopt;
    return cachedFrame_;
}
