#pragma once

#include "platform/DecodingError.h"
#include "platform/RawValueTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <type_traits>

// Reads the keys of one stored JSON object by the rules that every stored record follows:
//  - an absent key and a null value both mean absent;
//  - a required key that is absent, a value of the wrong JSON type, or a text that names no
//    case of its enumeration throws DecodingError, which names the place in the document
//    ("songs[2].note"), so that the whole document fails and nothing of it is used;
//  - keys that the record does not read are ignored;
//  - a text longer than `longestText` (a value, or a key of a map) throws DecodingError too.
// A record reads its keys in its own order; the first fault ends the reading.
class JsonReader {
public:
    // The longest text a stored record holds, in characters: names, paths, kernel names. The
    // longest path Linux allows, written as a URL with every byte escaped, fits. A longer text
    // is no name anyone typed, and every view and document that showed it would take its time.
    static constexpr qsizetype longestText = 16 * 1024;

    // Throws DecodingError when the value is not a JSON object. `path` names the object in its
    // document, empty for the document itself.
    explicit JsonReader(const QJsonValue& value, QString path = {});

    // The object a whole file holds. Throws DecodingError for bytes that are not JSON, or JSON
    // that is not an object.
    static QJsonObject parseObject(const QByteArray& bytes);

    QString string(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    bool boolean(const QString& key) const;
    std::optional<bool> optionalBoolean(const QString& key) const;
    double number(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    // A number that fits a 32-bit float (it is rounded to the nearest one).
    float floatNumber(const QString& key) const;
    // Whole numbers only, within the range of the result type.
    int integer(const QString& key) const;
    std::optional<int> optionalInteger(const QString& key) const;
    qint64 integer64(const QString& key) const;
    // The 36-character UUID text, in either case.
    QUuid uuid(const QString& key) const;
    // A valid URL text.
    std::optional<QUrl> optionalUrl(const QString& key) const;
    // An object whose members are all numbers that fit a 32-bit float.
    QMap<QString, float> floatMap(const QString& key) const;
    // An object whose members are all texts.
    QMap<QString, QString> stringMap(const QString& key) const;

    // A text that must be a raw value of the enumeration.
    template <HasRawValues E> E enumeration(const QString& key) const {
        return toEnumeration<E>(key, string(key));
    }
    template <HasRawValues E> std::optional<E> optionalEnumeration(const QString& key) const {
        const auto text = optionalString(key);
        if (!text)
            return std::nullopt;
        return toEnumeration<E>(key, *text);
    }

    // A nested record, read by `read(const JsonReader&)`.
    template <class Read> auto object(const QString& key, Read read) const {
        return read(JsonReader(required(key), pathTo(key)));
    }
    template <class Read>
    auto optionalObject(const QString& key, Read read) const
        -> std::optional<std::invoke_result_t<Read, const JsonReader&>> {
        const auto value = optional(key);
        if (!value)
            return std::nullopt;
        return read(JsonReader(*value, pathTo(key)));
    }

    // The number of entries in the array under the key, which must be there: a document bounds
    // its lists so before it reads a record of them.
    qsizetype listSize(const QString& key) const;

    // An array of records, each read by `read(const JsonReader&)`, in array order.
    template <class Read> auto list(const QString& key, Read read) const {
        return readList(key, required(key), read);
    }
    template <class Read>
    auto optionalList(const QString& key, Read read) const
        -> std::optional<QList<std::invoke_result_t<Read, const JsonReader&>>> {
        const auto value = optional(key);
        if (!value)
            return std::nullopt;
        return readList(key, *value, read);
    }

    // A document that is an array of records, each read by `read(const JsonReader&)`, in array
    // order; the error names the element at fault ("[2].envelope").
    template <class Read> static auto array(const QJsonValue& value, Read read) {
        return JsonReader(QJsonObject{}).readList({}, value, read);
    }

private:
    QJsonValue required(const QString& key) const;
    std::optional<QJsonValue> optional(const QString& key) const;
    QString pathTo(const QString& key) const;
    [[noreturn]] void fail(const QString& key, const QString& expected) const;
    QString stringOf(const QString& key, const QJsonValue& value) const;
    bool booleanOf(const QString& key, const QJsonValue& value) const;
    double numberOf(const QString& key, const QJsonValue& value) const;
    int integerOf(const QString& key, const QJsonValue& value) const;
    // An object's members, each read by `read`.
    template <class T>
    QMap<QString, T> memberMap(const QString& key,
                               T (JsonReader::*read)(const QString&) const) const;

    // The value under the key read by `read`, or none when the key is absent or null.
    template <class T>
    std::optional<T> ifPresent(const QString& key,
                               T (JsonReader::*read)(const QString&, const QJsonValue&)
                                   const) const {
        const auto value = optional(key);
        if (!value)
            return std::nullopt;
        return (this->*read)(key, *value);
    }

    template <HasRawValues E> E toEnumeration(const QString& key, const QString& text) const {
        const auto value = fromRawValue<E>(text);
        if (!value)
            throw DecodingError(QStringLiteral("The value \"%1\" at \"%2\" is not one of the "
                                               "allowed names.")
                                    .arg(text, pathTo(key)));
        return *value;
    }

    template <class Read>
    auto readList(const QString& key, const QJsonValue& value, Read read) const {
        if (!value.isArray())
            fail(key, QStringLiteral("an array"));
        const QJsonArray array = value.toArray();
        QList<std::invoke_result_t<Read, const JsonReader&>> items;
        items.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            items.append(
                read(JsonReader(array.at(i), pathTo(key) + QStringLiteral("[%1]").arg(i))));
        return items;
    }

    QJsonObject object_;
    QString path_;
};
