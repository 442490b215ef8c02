#include "playback/ItemPreroll.h"

#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"

#include <QPointer>

void ItemPreroll::start(const std::shared_ptr<MediaPlayer>& player, std::shared_ptr<MediaItem> item,
                        Ready ready, Failed failed) {
    cancel();
    ready_ = std::move(ready);
    failed_ = std::move(failed);
    player->pause();
    player->replaceCurrentItem(item);
    auto check = [this, weakPlayer = std::weak_ptr<MediaPlayer>(player),
                  weakItem = std::weak_ptr<MediaItem>(item)] {
        const auto player = weakPlayer.lock();
        const auto item = weakItem.lock();
        if (player && item && item->status() != MediaItem::Status::Unknown)
            statusKnown(player, item);
    };
    statusConnection_ = connect(item.get(), &MediaItem::statusChanged, this, check);
    check();
}

void ItemPreroll::cancel() {
    disconnect(statusConnection_);
    ++waitNumber_;
    ready_ = nullptr;
    failed_ = nullptr;
}

// What follows runs in a later turn of the main thread: the player that reports the status may
// still be busy with the item, which the callbacks may take off it. An item that fails while its
// first pictures decode reports that too, so the status is watched until the preroll is done.
void ItemPreroll::statusKnown(const std::shared_ptr<MediaPlayer>& player,
                              const std::shared_ptr<MediaItem>& item) {
    const quint64 number = waitNumber_;
    if (item->status() == MediaItem::Status::Failed) {
        disconnect(statusConnection_);
        QMetaObject::invokeMethod(
            this,
            [this, number, reason = item->errorText()] {
                if (number == waitNumber_ && failed_)
                    std::exchange(failed_, nullptr)(reason);
            },
            Qt::QueuedConnection);
        return;
    }
    // The player keeps the completion: it may outlive this wait, and this object too.
    player->preroll(1.0, [self = QPointer<ItemPreroll>(this), this, number](bool isFinished) {
        if (!self || !isFinished || number != waitNumber_ || !ready_)
            return;
        disconnect(statusConnection_);
        QMetaObject::invokeMethod(
            this,
            [this, number] {
                if (number == waitNumber_ && ready_)
                    std::exchange(ready_, nullptr)();
            },
            Qt::QueuedConnection);
    });
}
