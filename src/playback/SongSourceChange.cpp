/*
 * Reads a song's present source from its fields, in the order displayName tests them, with the URL
 * as the video case.
 */
#include "playback/SongSourceChange.h"

#include "playback/Song.h"

SongSourceChange SongSourceChange::of(const Song& song) {
    if (song.generatorType)
        return {BuiltInGenerator{*song.generatorType}};
    if (song.customGeneratorKernelName)
        return {CustomGenerator{*song.customGeneratorKernelName, song.displayName()}};
    if (song.isfShaderName)
        return {ISFShader{*song.isfShaderName}};
    return {Video{song.url}};
}
