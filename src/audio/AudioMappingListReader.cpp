/*
 * Turns a JSON value into mappings plus notes on what could not be read, so callers can tell an
 * empty list (no notes) from an unreadable one.
 */
#include "audio/AudioMappingListReader.h"

#include "platform/JsonReader.h"

#include <QJsonArray>

AudioMappingListReader::Result AudioMappingListReader::read(const QJsonValue& value) {
    Result result;
    if (!value.isArray()) {
        result.skipped.append(QStringLiteral("the mappings are not a list"));
        return result;
    }
    const QJsonArray elements = value.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // The try sits inside the loop so that a decoding error costs one element; fromJson throws
        // before append runs, so no half-read mapping enters the result.
        try {
            result.mappings.append(
                AudioMapping::fromJson(JsonReader(elements.at(i), QStringLiteral("[%1]").arg(i))));
        } catch (const DecodingError& error) {
            result.skipped.append(error.message());
        }
    }
    return result;
}
