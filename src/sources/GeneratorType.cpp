/*
 * Gives each generator its label and icon tint from one constant table, indexed by the
 * enumerator's numeric value, so rows and enumerators must keep the same order.
 */
#include "sources/GeneratorType.h"

namespace {

struct Description {
    const char* displayName;
    float red, green, blue;
};

// In declaration order.
constexpr std::array<Description, 8> descriptions{{
    {"Noise Field", 0.3f, 0.8f, 0.5f},
    {"Plasma", 0.8f, 0.4f, 0.9f},
    {"Feedback Loop", 0.9f, 0.6f, 0.2f},
    {"Lissajous", 0.3f, 0.7f, 0.9f},
    {"Voronoi", 0.9f, 0.3f, 0.4f},
    {"Spiral", 0.6f, 0.3f, 0.9f},
    {"Waveform Terrain", 0.2f, 0.7f, 0.8f},
    {"Digital Rain", 0.0f, 0.9f, 0.3f},
}};

const Description& describe(GeneratorType type) {
    // A value past the table, such as 8 cast to the enum, makes at() throw instead of reading
    // beyond it.
    return descriptions.at(static_cast<std::size_t>(type));
}

} // namespace

QString displayName(GeneratorType type) {
    return QString::fromLatin1(describe(type).displayName);
}

QColor color(GeneratorType type) {
    const Description& description = describe(type);
    return QColor::fromRgbF(description.red, description.green, description.blue);
}
