/*
 * Maps each generator type to its parameter names, whose position in the list is what ties a name
 * to its parameter.
 */
#include "song-editor/GeneratorParameterLabels.h"

QStringList generatorParameterLabels(GeneratorType type) {
    // There is no default case, so a compiler's switch warnings can point out a type without
    // labels.
    switch (type) {
    case GeneratorType::noiseField:
        return {"Scale", "Speed", "Color Mode", "Contrast"};
    case GeneratorType::plasma:
        return {"Speed", "Palette", "Complexity", "Brightness"};
    case GeneratorType::feedbackLoop:
        return {"Decay", "Zoom", "Rotation", "Hue Shift"};
    case GeneratorType::lissajous:
        return {"Trail Length", "Thickness", "Color Mode", "Frequency Ratio"};
    case GeneratorType::voronoi:
        return {"Scale", "Speed", "Color Mode", "Edge Width"};
    case GeneratorType::spiral:
        return {"Arms", "Speed", "Color Mode", "Twist"};
    case GeneratorType::waveformTerrain:
        return {"Frequency", "Amplitude", "Color Mode", "Perspective"};
    case GeneratorType::digitalRain:
        return {"Density", "Speed", "Color Mode", "Glow"};
    }
    // Reached only by a value outside the listed types.
    return {};
}
