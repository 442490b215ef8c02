#pragma once

#include <QString>

#include <memory>

class MediaItem;
class MediaPlayer;

// Helpers for tests that play clips (made with ClipMaker).
namespace MediaTesting {

// A player without sound output, as on the build machines.
std::shared_ptr<MediaPlayer> silentPlayer();
// Puts a new item for the path on the player and waits until it is ready or failed.
std::shared_ptr<MediaItem> load(MediaPlayer& player, const QString& path);
// Prerolls the player and waits for the result (true: the first pictures are decoded).
bool preroll(MediaPlayer& player);

} // namespace MediaTesting
