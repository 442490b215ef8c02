#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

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

const std::array<GeneratorType, 8>& allGeneratorTypes();
QString rawValue(GeneratorType type);
std::optional<GeneratorType> generatorTypeFromRawValue(QStringView text);
// The name shown to the performer ("Noise Field").
QString displayName(GeneratorType type);
// The tint of the generator's icon.
QColor color(GeneratorType type);
