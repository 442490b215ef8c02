/*
 * Gives each distortion effect a class whose named accessors forward to VideoEffect's parameters
 * by position. The positions follow the parameter order of the effect's catalogue row, so
 * reordering a row there without changing the indices here would make a setter write another
 * parameter.
 */
#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The distortion family: RGB Split, Zoom, Mirror, Pixelate and Kaleidoscope.

class RGBSplitEffect final : public VideoEffect {
public:
    // Matched exactly, case included, against the row's ID; the parameter IDs spell the prefix
    // "rgbsplit".
    static constexpr std::string_view effectID = "rgbSplit";
    RGBSplitEffect();
    float amount() const { return parameterValue(0); }
    void setAmount(float value) { setParameterValue(0, value); }
    float angle() const { return parameterValue(1); }
    void setAngle(float value) { setParameterValue(1, value); }
};

class ZoomEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "zoom";
    ZoomEffect();
    float amount() const { return parameterValue(0); }
    void setAmount(float value) { setParameterValue(0, value); }
    // Both centre coordinates default to 0.5 and take no overlay amount, unlike the zoom amount.
    float centerX() const { return parameterValue(1); }
    void setCenterX(float value) { setParameterValue(1, value); }
    float centerY() const { return parameterValue(2); }
    void setCenterY(float value) { setParameterValue(2, value); }
};

class MirrorEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "mirror";
    MirrorEffect();
    // Overlays can switch the mirror on, but mode and offset come from these parameters alone.
    float mode() const { return parameterValue(0); }
    void setMode(float value) { setParameterValue(0, value); }
    float offset() const { return parameterValue(1); }
    void setOffset(float value) { setParameterValue(1, value); }
};

class PixelateEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "pixelate";
    PixelateEffect();
    // Overlay amounts are added to this value in the block, with the sum capped at 1.
    float blockSize() const { return parameterValue(0); }
    void setBlockSize(float value) { setParameterValue(0, value); }
};

class KaleidoscopeEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "kaleidoscope";
    KaleidoscopeEffect();
    float segments() const { return parameterValue(0); }
    void setSegments(float value) { setParameterValue(0, value); }
    float rotation() const { return parameterValue(1); }
    void setRotation(float value) { setParameterValue(1, value); }
};
