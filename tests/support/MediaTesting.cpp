/*
 * Loading and prerolling finish asynchronously; the helpers here block until they do, and a wait
 * that runs out fails the test but still returns to it.
 */
#include "support/MediaTesting.h"

#include "platform/media/MediaItem.h"
#include "platform/media/MediaPlayer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

std::shared_ptr<MediaPlayer> MediaTesting::silentPlayer() {
    // The factory gives null whatever it is asked for, which leaves the player without sound.
    return std::make_shared<MediaPlayer>([](const QByteArray&) { return nullptr; });
}

std::shared_ptr<MediaItem> MediaTesting::load(MediaPlayer& player, const QString& path) {
    auto item = std::make_shared<MediaItem>(path);
    player.replaceCurrentItem(item);
    EXPECT_TRUE(waitUntil([&] { return item->status() != MediaItem::Status::Unknown; }));
    return item;
}

bool MediaTesting::preroll(MediaPlayer& player) {
    std::optional<bool> result;
    player.preroll(1.0, [&](bool isFinished) { result = isFinished; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(false);
}
