#pragma once

// The live audio levels of four bands of the input, each 0…1; the zero value is silence.
struct AudioBandLevels {
    float bass = 0;
    float mid = 0;
    float high = 0;
    float rms = 0;

    bool operator==(const AudioBandLevels&) const = default;
};
