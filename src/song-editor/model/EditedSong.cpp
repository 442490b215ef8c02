/*
 * Copies the song's identity and picture source once, so later changes to the Song don't show
 * here.
 */
#include "song-editor/model/EditedSong.h"

#include "playback/Song.h"

EditedSong::EditedSong(const Song& song)
    : songID(song.id), songFilename(song.displayName()), songFilePath(song.url.path()),
      generatorType(song.generatorType), customGeneratorKernelName(song.customGeneratorKernelName),
      songURL(song.url), songBookmarkData(song.bookmarkData) {}
