#include "render/DistortionEffects.h"

namespace {

constexpr VideoEffect::ParameterDefinition rgbSplitParameters[] = {
    {"rgbsplit.amount", "Amount", 0.0f},
    {"rgbsplit.angle", "Angle", 0.0f},
};

constexpr VideoEffect::ParameterDefinition zoomParameters[] = {
    {"zoom.amount", "Amount", 0.0f},
    {"zoom.centerX", "Center X", 0.5f},
    {"zoom.centerY", "Center Y", 0.5f},
};

constexpr VideoEffect::ParameterDefinition mirrorParameters[] = {
    {"mirror.mode", "Mode", 0.0f},
    {"mirror.offset", "Offset", 0.5f},
};

constexpr VideoEffect::ParameterDefinition pixelateParameters[] = {
    {"pixelate.blockSize", "Block Size", 0.0f},
};

constexpr VideoEffect::ParameterDefinition kaleidoscopeParameters[] = {
    {"kaleidoscope.segments", "Segments", 0.5f},
    {"kaleidoscope.rotation", "Rotation", 0.0f},
};

} // namespace

RGBSplitEffect::RGBSplitEffect() : VideoEffect("RGB Split", rgbSplitParameters) {}

ZoomEffect::ZoomEffect() : VideoEffect("Zoom", zoomParameters) {}

MirrorEffect::MirrorEffect() : VideoEffect("Mirror", mirrorParameters) {}

PixelateEffect::PixelateEffect() : VideoEffect("Pixelate", pixelateParameters) {}

KaleidoscopeEffect::KaleidoscopeEffect() : VideoEffect("Kaleidoscope", kaleidoscopeParameters) {}
