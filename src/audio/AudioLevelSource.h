#pragma once

#include "audio/AudioBandLevels.h"

// What the playback clock reads of the audio-reactive engine: its newest band levels. Main
// thread.
class AudioLevelSource {
public:
    virtual ~AudioLevelSource() = default;

    virtual AudioBandLevels levels() const = 0;
};
