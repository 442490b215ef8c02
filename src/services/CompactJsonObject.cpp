/*
 * Turns each value into JSON text as it is inserted, so toBytes only joins finished pieces. The
 * map keeps the keys sorted, and inserting a key again replaces its value.
 */
#include "services/CompactJsonObject.h"

// A plain string literal as value would land here, since C++ prefers pointer to bool over building
// a QString.
void CompactJsonObject::insert(const QByteArray& key, bool value) {
    members_.insert(key, value ? "true" : "false");
}

void CompactJsonObject::insert(const QByteArray& key, qint64 value) {
    members_.insert(key, QByteArray::number(value));
}

void CompactJsonObject::insert(const QByteArray& key, const QString& value) {
    members_.insert(key, JsonStringLiteral::write(value, escapes_));
}

void CompactJsonObject::insert(const QByteArray& key, const std::optional<QString>& value) {
    // An absent value leaves an earlier one under the same key in place.
    if (value)
        insert(key, *value);
}

void CompactJsonObject::insert(const QByteArray& key, const QStringList& values) {
    QByteArrayList items;
    for (const QString& value : values)
        items.append(JsonStringLiteral::write(value, escapes_));
    members_.insert(key, '[' + items.join(',') + ']');
}

// The text goes in unchanged, so it must be one complete JSON value.
void CompactJsonObject::insertJson(const QByteArray& key, const QByteArray& jsonText) {
    members_.insert(key, jsonText);
}

QByteArray CompactJsonObject::toBytes() const {
    // Two for the braces, four per member for quotes, colon and comma: {"a":1} reserves 8 bytes
    // and uses 7.
    qsizetype size = 2;
    for (auto member = members_.cbegin(); member != members_.cend(); ++member)
        size += member.key().size() + member.value().size() + 4;
    QByteArray out;
    out.reserve(size);
    out += '{';
    for (auto member = members_.cbegin(); member != members_.cend(); ++member) {
        if (member != members_.cbegin())
            out += ',';
        JsonStringLiteral::append(out, QString::fromUtf8(member.key()));
        out += ':';
        out += member.value();
    }
    out += '}';
    return out;
}
