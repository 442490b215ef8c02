#pragma once

// The camera effect's six values as the camera processing pass takes them.
struct CameraProcessParams {
    float mode = 0;
    float threshold = 0.5f;
    float opacity = 0.7f;
    float param1 = 0;
    float param2 = 0.5f;
    float flipHorizontal = 1.0f;

    bool operator==(const CameraProcessParams&) const = default;
};

// The block the processing kernel reads: the six values and the output size, eight floats,
// 32 bytes (std140, no gaps).
struct CameraProcessUniforms {
    CameraProcessParams params;
    float outputWidth = 0;
    float outputHeight = 0;
};

static_assert(sizeof(CameraProcessUniforms) == 32);
