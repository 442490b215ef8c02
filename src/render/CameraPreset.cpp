/*
 * Supplies the built-in camera looks and converts presets to and from JSON. Both directions use
 * the same eight keys, so a key changed in one must be changed in the other, and lists already
 * stored under the old key would no longer be readable.
 */
#include "render/CameraPreset.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"
#include "platform/Uuid.h"

namespace {

// The closing 1.0 is flipHorizontal, so these looks are mirrored.
CameraPreset builtIn(const char* name, float mode, float threshold, float opacity, float param1,
                     float param2) {
    return {QUuid::createUuid(),
            QString::fromLatin1(name),
            mode,
            threshold,
            opacity,
            param1,
            param2,
            1.0f};
}

} // namespace

const QList<CameraPreset>& CameraPreset::builtInPresets() {
    // A function-local static is built on the first call, so the ids stay the same for the rest of
    // the run. The mode column uses the canonical values: 0.33, for example, selects edge
    // detection.
    static const QList<CameraPreset> presets = {
        builtIn("White Silhouette", 0.0f, 0.5f, 0.7f, 0.0f, 0.3f),
        builtIn("Blue Silhouette", 0.0f, 0.45f, 0.8f, 0.6f, 0.3f),
        builtIn("Neon Edges", 0.33f, 0.3f, 0.8f, 0.55f, 0.6f),
        builtIn("Warm Edges", 0.33f, 0.4f, 0.7f, 0.08f, 0.4f),
        builtIn("Green Screen", 0.66f, 0.3f, 0.9f, 0.33f, 0.5f),
        builtIn("Blue Screen", 0.66f, 0.3f, 0.9f, 0.6f, 0.5f),
        builtIn("Ghost", 1.0f, 0.5f, 0.3f, 0.0f, 0.5f),
        builtIn("Raw Feed", 1.0f, 0.5f, 0.7f, 0.0f, 0.5f),
    };
    return presets;
}

QJsonObject CameraPreset::toJson() const {
    return {
        {QStringLiteral("id"), uuidString(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("mode"), jsonFloat(mode)},
        {QStringLiteral("threshold"), jsonFloat(threshold)},
        {QStringLiteral("opacity"), jsonFloat(opacity)},
        {QStringLiteral("param1"), jsonFloat(param1)},
        {QStringLiteral("param2"), jsonFloat(param2)},
        {QStringLiteral("flipHorizontal"), jsonFloat(flipHorizontal)},
    };
}

// Fields are read in this order and the first fault throws, so a caller never receives a
// half-filled preset.
CameraPreset CameraPreset::fromJson(const JsonReader& reader) {
    CameraPreset preset;
    preset.id = reader.uuid(QStringLiteral("id"));
    preset.name = reader.string(QStringLiteral("name"));
    preset.mode = reader.floatNumber(QStringLiteral("mode"));
    preset.threshold = reader.floatNumber(QStringLiteral("threshold"));
    preset.opacity = reader.floatNumber(QStringLiteral("opacity"));
    preset.param1 = reader.floatNumber(QStringLiteral("param1"));
    preset.param2 = reader.floatNumber(QStringLiteral("param2"));
    preset.flipHorizontal = reader.floatNumber(QStringLiteral("flipHorizontal"));
    return preset;
}
