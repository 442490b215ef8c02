#pragma once

#include "platform/RawValueTable.h"

#include <QColor>
#include <QString>

#include <array>

// The built-in generators, in the order pickers list them. Each is stored under its raw value
// ("plasma"), which is also the suffix of its compute kernel ("generator_plasma").
enum class GeneratorType {
    noiseField,
    plasma,
    feedbackLoop,
    lissajous,
    voronoi,
    spiral,
    waveformTerrain,
    digitalRain,
};

template <> struct EnumRawValues<GeneratorType> {
    static constexpr RawValueTable<GeneratorType, 8> table{{{
        {GeneratorType::noiseField, "noiseField"},
        {GeneratorType::plasma, "plasma"},
        {GeneratorType::feedbackLoop, "feedbackLoop"},
        {GeneratorType::lissajous, "lissajous"},
        {GeneratorType::voronoi, "voronoi"},
        {GeneratorType::spiral, "spiral"},
        {GeneratorType::waveformTerrain, "waveformTerrain"},
        {GeneratorType::digitalRain, "digitalRain"},
    }}};
};

// Every generator in declaration order.
inline constexpr std::array<GeneratorType, 8> allGeneratorTypes =
    EnumRawValues<GeneratorType>::table.cases();

// The name shown to the performer ("Noise Field").
QString displayName(GeneratorType type);
// The tint of the generator's icon.
QColor color(GeneratorType type);
