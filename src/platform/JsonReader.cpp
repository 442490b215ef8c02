/*
 * Reads typed values out of one JSON object and throws DecodingError at the first value that does
 * not fit. A public getter fetches its value through required() or ifPresent(), and a checker such
 * as stringOf() or numberOf() then tests the type and converts it. The path given to the
 * constructor travels along, so that pathTo() can name the full place of a fault. Nothing is
 * changed by reading, so keys may be read in any order and more than once.
 */
#include "platform/JsonReader.h"

#include "platform/Uuid.h"

#include <QJsonDocument>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// `place` says where the text is, for the error.
void refuseOverlong(const QString& text, const QString& place) {
    // The size counts UTF-16 units, so a character outside the basic plane counts as two. A text
    // of exactly 16384 passes; 16385 throws.
    if (text.size() > JsonReader::longestText)
        throw DecodingError(QStringLiteral("%1 has %2 characters; a stored text has at most %3.")
                                .arg(place)
                                .arg(text.size())
                                .arg(JsonReader::longestText));
}

} // namespace

JsonReader::JsonReader(const QJsonValue& value, QString path) : path_(std::move(path)) {
    if (!value.isObject())
        throw DecodingError(
            path_.isEmpty() ? QStringLiteral("The document is not a JSON object.")
                            : QStringLiteral("The value at \"%1\" is not an object.").arg(path_));
    object_ = value.toObject();
}

QJsonObject JsonReader::parseObject(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw DecodingError(QStringLiteral("The file is not valid JSON (%1 at byte %2).")
                                .arg(parseError.errorString())
                                .arg(parseError.offset));
    if (!document.isObject())
        throw DecodingError(QStringLiteral("The document is not a JSON object."));
    return document.object();
}

// In a reader at "songs[2]", the key "note" gives "songs[2].note"; in the document itself it gives
// just "note".
QString JsonReader::pathTo(const QString& key) const {
    return path_.isEmpty() ? key : path_ + QLatin1Char('.') + key;
}

void JsonReader::fail(const QString& key, const QString& expected) const {
    const QString place = pathTo(key);
    // The place is empty when both path and key are, as when array() is handed a value that is not
    // an array.
    if (place.isEmpty())
        throw DecodingError(QStringLiteral("The document is not %1.").arg(expected));
    throw DecodingError(QStringLiteral("The value at \"%1\" is not %2.").arg(place, expected));
}

std::optional<QJsonValue> JsonReader::optional(const QString& key) const {
    const QJsonValue value = object_.value(key);
    // value() returns Undefined for an absent key, which is how it joins null here. Every getter
    // relies on this one test for absence.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QJsonValue JsonReader::required(const QString& key) const {
    const auto value = optional(key);
    if (!value)
        throw DecodingError(QStringLiteral("The key \"%1\" is missing.").arg(pathTo(key)));
    return *value;
}

QString JsonReader::stringOf(const QString& key, const QJsonValue& value) const {
    if (!value.isString())
        fail(key, QStringLiteral("a text"));
    QString text = value.toString();
    refuseOverlong(text, QStringLiteral("The text at \"%1\"").arg(pathTo(key)));
    return text;
}

bool JsonReader::booleanOf(const QString& key, const QJsonValue& value) const {
    if (!value.isBool())
        fail(key, QStringLiteral("true or false"));
    return value.toBool();
}

double JsonReader::numberOf(const QString& key, const QJsonValue& value) const {
    if (!value.isDouble())
        fail(key, QStringLiteral("a number"));
    return value.toDouble();
}

// 3.0 passes as 3, while 3.5 is refused. The range is tested before the cast, because converting a
// double outside the range of int is undefined behaviour.
int JsonReader::integerOf(const QString& key, const QJsonValue& value) const {
    const double number = numberOf(key, value);
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        fail(key, QStringLiteral("a whole number"));
    return static_cast<int>(number);
}

QString JsonReader::string(const QString& key) const {
    return stringOf(key, required(key));
}

// Only absence gives an empty result: a value that is present with the wrong type still throws,
// here and in the other optional getters.
std::optional<QString> JsonReader::optionalString(const QString& key) const {
    return ifPresent(key, &JsonReader::stringOf);
}

bool JsonReader::boolean(const QString& key) const {
    return booleanOf(key, required(key));
}

std::optional<bool> JsonReader::optionalBoolean(const QString& key) const {
    return ifPresent(key, &JsonReader::booleanOf);
}

double JsonReader::number(const QString& key) const {
    return numberOf(key, required(key));
}

std::optional<double> JsonReader::optionalNumber(const QString& key) const {
    return ifPresent(key, &JsonReader::numberOf);
}

float JsonReader::floatNumber(const QString& key) const {
    const double number = numberOf(key, required(key));
    // Tested before the cast, since a double beyond the float range has no defined conversion.
    // 1e39 is refused; 0.1 passes and is rounded.
    if (std::fabs(number) > FLT_MAX)
        fail(key, QStringLiteral("a number that fits a 32-bit float"));
    return static_cast<float>(number);
}

int JsonReader::integer(const QString& key) const {
    return integerOf(key, required(key));
}

std::optional<int> JsonReader::optionalInteger(const QString& key) const {
    return ifPresent(key, &JsonReader::integerOf);
}

qint64 JsonReader::integer64(const QString& key) const {
    const double number = numberOf(key, required(key));
    // Whole numbers that a double holds exactly.
    constexpr double limit = 9007199254740992.0; // 2^53
    // The limit itself is accepted with either sign, and lies far inside the range of qint64, so
    // the cast below cannot overflow.
    if (std::trunc(number) != number || std::fabs(number) > limit)
        fail(key, QStringLiteral("a whole number"));
    return static_cast<qint64>(number);
}

QUuid JsonReader::uuid(const QString& key) const {
    // string() runs first, so a missing key or a value that is not text is reported as such, and
    // only a text that does not parse as a UUID reaches the failure below.
    const auto uuid = uuidFromString(string(key));
    if (!uuid)
        fail(key, QStringLiteral("a UUID"));
    return *uuid;
}

std::optional<QUrl> JsonReader::optionalUrl(const QString& key) const {
    const auto text = optionalString(key);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // An absent key gives no URL, but an empty text is an error. StrictMode refuses malformed text
    // instead of mending it; a relative reference such as "a/b" is still valid.
    if (text->isEmpty() || !url.isValid())
        fail(key, QStringLiteral("a valid URL"));
    return url;
}

qsizetype JsonReader::listSize(const QString& key) const {
    const QJsonValue value = required(key);
    if (!value.isArray())
        fail(key, QStringLiteral("an array"));
    return value.toArray().size();
}

// Wraps the nested object in a reader of its own and calls the given getter for each member, so
// members obey the same rules as top-level keys. A null member therefore throws as missing instead
// of being left out, and one bad member fails the whole map. An empty object gives an empty map.
template <class T>
QMap<QString, T> JsonReader::memberMap(const QString& key,
                                       T (JsonReader::*read)(const QString&) const) const {
    const QJsonValue value = required(key);
    if (!value.isObject())
        fail(key, QStringLiteral("an object"));
    // With the path passed on, a fault in member "low" of "levels" is reported at "levels.low".
    const JsonReader members(value, pathTo(key));
    QMap<QString, T> map;
    for (auto it = members.object_.constBegin(); it != members.object_.constEnd(); ++it) {
        // The name is tested before its value is read, and the error gives the map's path, so the
        // overlong name does not end up in the message.
        refuseOverlong(it.key(), QStringLiteral("A name in \"%1\"").arg(members.path_));
        map.insert(it.key(), (members.*read)(it.key()));
    }
    return map;
}

QMap<QString, float> JsonReader::floatMap(const QString& key) const {
    return memberMap(key, &JsonReader::floatNumber);
}

QMap<QString, QString> JsonReader::stringMap(const QString& key) const {
    return memberMap(key, &JsonReader::string);
}
