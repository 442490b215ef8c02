#pragma once

#include "platform/media/VideoFrame.h"

// Turns decoded pictures by quarter turns clockwise, plane by plane, so that a clip stored on
// its side (a phone clip with a display rotation) reaches the renderer upright, with its width
// and height swapped for one or three turns.
class VideoFrameRotator {
public:
    // Fills `target` (reusing its memory) with `source` turned `clockwiseQuarterTurns` (0 to 3)
    // times; the picture's range and matrix go along. Its time, duration and serial stay.
    static void rotate(const VideoFrame& source, int clockwiseQuarterTurns, VideoFrame& target);
};
