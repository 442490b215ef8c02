/*
 * Writes a mapping as a JSON object and reads it back under the same five keys. Settings and
 * exported files both use this form, so renaming a key affects lists already saved.
 */
#include "audio/AudioMapping.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriting.h"
#include "platform/Uuid.h"

#include <algorithm>

QJsonObject AudioMapping::toJson() const {
    return {{QStringLiteral("id"), uuidString(id)},
            {QStringLiteral("parameterID"), parameterID},
            {QStringLiteral("band"), rawValue(band)},
            {QStringLiteral("sensitivity"), jsonFloat(sensitivity)},
            {QStringLiteral("smoothing"), jsonFloat(smoothing)}};
}

AudioMapping AudioMapping::fromJson(const JsonReader& reader) {
    AudioMapping mapping;
    // Replaces the random id the new mapping was created with, so a mapping keeps its identity
    // across save and load.
    mapping.id = reader.uuid(QStringLiteral("id"));
    mapping.parameterID = reader.string(QStringLiteral("parameterID"));
    mapping.band = reader.enumeration<AudioBand>(QStringLiteral("band"));
    // Out-of-range numbers are pulled in rather than refused: a sensitivity of 5 becomes 3, and 0
    // becomes 0.1.
    mapping.sensitivity = std::clamp(reader.floatNumber(QStringLiteral("sensitivity")),
                                     minimumSensitivity, maximumSensitivity);
    // The upper limit of 0.95 leaves at least 5% of the distance to the target covered in each
    // pass.
    mapping.smoothing =
        std::clamp(reader.floatNumber(QStringLiteral("smoothing")), 0.0f, maximumSmoothing);
    return mapping;
}
