/*
 * Holds the built-in camera presets and converts presets to and from JSON. toJson() and fromJson()
 * must agree on keys and value types, since a missing or mistyped key makes the whole preset
 * unreadable. Numbers pass through jsonNumber() on the way out and are narrowed to float on the
 * way in, which gives back the same float.
 */
#include "sources/CameraPreset.h"

#include <charconv>
#include <cstdlib>

namespace {

// The float's shortest decimal form, so that 0.66f is written 0.66 and reads back as 0.66f.
double jsonNumber(float value) {
    // Widening 0.66f directly would store about 0.66000003. Going through the text "0.66" yields
    // the double nearest to 0.66 instead. One byte of the buffer is kept back for the terminator
    // that strtod() needs.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// The 36-character form only, in either case.
std::optional<QUuid> uuidFromText(const QJsonValue& value) {
    // fromString() also accepts braces, which the length check rules out. It returns a null UUID
    // for text it cannot parse, so a null result counts only if the text itself spells the null
    // UUID.
    const QString text = value.toString();
    const QUuid uuid = QUuid::fromString(text);
    if (!value.isString() || text.size() != 36 ||
        (uuid.isNull() && text != QUuid().toString(QUuid::WithoutBraces)))
        return std::nullopt;
    return uuid;
}

// The id is random, so a built-in preset has a different one after each start of the program; do
// not store it to find the preset again.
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

// Built on the first call and then kept, so the ids stay the same while the program runs.
const QList<CameraPreset>& CameraPreset::builtInPresets() {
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
        {"id", id.toString(QUuid::WithoutBraces).toUpper()},
        {"name", name},
        {"mode", jsonNumber(mode)},
        {"threshold", jsonNumber(threshold)},
        {"opacity", jsonNumber(opacity)},
        {"param1", jsonNumber(param1)},
        {"param2", jsonNumber(param2)},
        {"flipHorizontal", jsonNumber(flipHorizontal)},
    };
}

// Stops at the first problem and describes it in error, which may be null and is left alone on
// success. Values are checked for type but not for range.
std::optional<CameraPreset> CameraPreset::fromJson(const QJsonValue& value, QString* error) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail(QStringLiteral("a preset is not an object"));
    const QJsonObject object = value.toObject();

    CameraPreset preset;
    const std::optional<QUuid> id = uuidFromText(object.value(QLatin1String("id")));
    if (!id)
        return fail(QStringLiteral("\"id\" is not a UUID"));
    preset.id = *id;
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString())
        return fail(QStringLiteral("\"name\" is not a string"));
    preset.name = name.toString();

    // Pairs each key with the field it fills, so a new number needs a line here and one in
    // toJson(). flipHorizontal is a number as well: a JSON true is refused.
    const std::pair<const char*, float*> numbers[] = {
        {"mode", &preset.mode},       {"threshold", &preset.threshold},
        {"opacity", &preset.opacity}, {"param1", &preset.param1},
        {"param2", &preset.param2},   {"flipHorizontal", &preset.flipHorizontal},
    };
    for (const auto& [key, field] : numbers) {
        const QJsonValue number = object.value(QLatin1String(key));
        if (!number.isDouble())
            return fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
        *field = static_cast<float>(number.toDouble());
    }
    return preset;
}
