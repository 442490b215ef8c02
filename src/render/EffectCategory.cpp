#include "render/EffectCategory.h"

#include <QHash>

namespace {

struct CategoryDefinition {
    const char* rawValue;
    QStringList effectIDs;
    QColor color;
};

const CategoryDefinition& definition(EffectCategory::Case value) {
    static const CategoryDefinition definitions[] = {
        {"COLOR", {"invert", "hueShift", "colorWash"}, QColor::fromRgbF(0.9f, 0.4f, 0.7f)},
        {"DISTORTION",
         {"rgbSplit", "zoom", "mirror", "pixelate", "kaleidoscope"},
         QColor::fromRgbF(0.4f, 0.7f, 0.95f)},
        {"STYLE",
         {"scanLines", "filmGrain", "vignette", "glitch"},
         QColor::fromRgbF(0.95f, 0.7f, 0.3f)},
        {"TEMPORAL", {"strobe"}, QColor::fromRgbF(0.5f, 0.9f, 0.5f)},
        // The stage style's soft red.
        {"IMPACT",
         {"subdrop", "shockwave", "whiteout", "zoompunch", "glitchslam", "spinkick", "bassshake",
          "chromapulse", "lightning", "vortex", "smear"},
         QColor::fromRgbF(1.0f, 0.3f, 0.3f)},
        {"OVERLAY", {"particles", "camera"}, QColor::fromRgbF(0.4f, 0.85f, 1.0f)},
    };
    return definitions[value];
}

} // namespace

const QList<EffectCategory>& EffectCategory::allCases() {
    static const QList<EffectCategory> cases = {color,    distortion, style,
                                                temporal, impact,     overlay};
    return cases;
}

std::optional<EffectCategory> EffectCategory::fromRawValue(const QString& rawValue) {
    for (const EffectCategory category : allCases())
        if (category.rawValue() == rawValue)
            return category;
    return std::nullopt;
}

QString EffectCategory::rawValue() const {
    return QString::fromLatin1(definition(value_).rawValue);
}

const QStringList& EffectCategory::effectIDs() const {
    return definition(value_).effectIDs;
}

QColor EffectCategory::displayColor() const {
    return definition(value_).color;
}

QString EffectCategory::displayName(const QString& effectID) {
    static const QHash<QString, QString> names = {
        {"invert", "Invert"},
        {"hueShift", "Hue Shift"},
        {"colorWash", "Color Wash"},
        {"rgbSplit", "RGB Split"},
        {"zoom", "Zoom"},
        {"mirror", "Mirror"},
        {"pixelate", "Pixelate"},
        {"kaleidoscope", "Kaleidoscope"},
        {"scanLines", "Scan Lines"},
        {"filmGrain", "Film Grain"},
        {"vignette", "Vignette"},
        {"glitch", "Glitch"},
        {"strobe", "Strobe"},
        {"subdrop", "Subdrop"},
        {"shockwave", "Shockwave"},
        {"whiteout", "Whiteout"},
        {"zoompunch", "Zoom Punch"},
        {"glitchslam", "Glitch Slam"},
        {"spinkick", "Spin Kick"},
        {"bassshake", "Bass Shake"},
        {"chromapulse", "Chroma Pulse"},
        {"lightning", "Lightning"},
        {"vortex", "Vortex"},
        {"smear", "Smear"},
        {"particles", "Particles"},
        {"camera", "Camera"},
    };
    return names.value(effectID, effectID);
}

EffectCategory EffectCategory::category(const QString& effectID) {
    for (const EffectCategory category : allCases())
        if (category.effectIDs().contains(effectID))
            return category;
    return style;
}

const QStringList& EffectCategory::allEffectIDs() {
    static const QStringList ids = [] {
        QStringList joined;
        for (const EffectCategory category : allCases())
            joined += category.effectIDs();
        return joined;
    }();
    return ids;
}
