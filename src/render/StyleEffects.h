/*
 * Gives the parameters of four effects names, over values that VideoEffect reads and writes by
 * index. A constructor picks the catalogue row by the class's effectID, and from then on each
 * getter and setter pair forwards to one fixed index. The classes hold no values of their own, so
 * a getter and its setter agree only because both pass the same number.
 */
#pragma once

#include "render/VideoEffect.h"

#include <string_view>

// The style family: Scan Lines, Glitch, Film Grain and Vignette.

class ScanLinesEffect final : public VideoEffect {
public:
    // The constructor looks the catalogue row up by this text, so the two must change together.
    static constexpr std::string_view effectID = "scanLines";
    ScanLinesEffect();
    // Index 0 is the density here but the intensity in the other three classes, so code that works
    // by index cannot treat the four alike.
    float density() const { return parameterValue(0); }
    // Hands the value on as given; no range is applied at this level.
    void setDensity(float value) { setParameterValue(0, value); }
    float intensity() const { return parameterValue(1); }
    void setIntensity(float value) { setParameterValue(1, value); }
    // The scroll speed of the lines, labelled "Scroll".
    float speed() const { return parameterValue(2); }
    void setSpeed(float value) { setParameterValue(2, value); }
};

class GlitchEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "glitch";
    GlitchEffect();
    float intensity() const { return parameterValue(0); }
    void setIntensity(float value) { setParameterValue(0, value); }
    float blockHeight() const { return parameterValue(1); }
    void setBlockHeight(float value) { setParameterValue(1, value); }
};

class FilmGrainEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "filmGrain";
    FilmGrainEffect();
    float intensity() const { return parameterValue(0); }
    void setIntensity(float value) { setParameterValue(0, value); }
    float size() const { return parameterValue(1); }
    void setSize(float value) { setParameterValue(1, value); }
};

class VignetteEffect final : public VideoEffect {
public:
    static constexpr std::string_view effectID = "vignette";
    VignetteEffect();
    float intensity() const { return parameterValue(0); }
    void setIntensity(float value) { setParameterValue(0, value); }
    float radius() const { return parameterValue(1); }
    void setRadius(float value) { setParameterValue(1, value); }
};
