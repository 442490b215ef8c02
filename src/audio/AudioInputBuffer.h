#pragma once

#include <QtGlobal>

// One buffer of live input as the capture delivers it: `frames` frames of `channels` 32-bit
// float samples each, interleaved (frame 0 channel 0, frame 0 channel 1, …). The samples belong
// to the caller and live only for the call that receives the buffer.
struct AudioInputBuffer {
    const float* samples = nullptr;
    qsizetype frames = 0;
    int channels = 0;
};
