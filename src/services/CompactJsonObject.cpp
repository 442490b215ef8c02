#include "services/CompactJsonObject.h"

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
    if (value)
        insert(key, *value);
}

void CompactJsonObject::insert(const QByteArray& key, const QStringList& values) {
    QByteArrayList items;
    for (const QString& value : values)
        items.append(JsonStringLiteral::write(value, escapes_));
    members_.insert(key, '[' + items.join(',') + ']');
}

void CompactJsonObject::insert(const QByteArray& key, const QList<CompactJsonObject>& objects) {
    QByteArrayList items;
    for (const CompactJsonObject& object : objects)
        items.append(object.toBytes());
    members_.insert(key, '[' + items.join(',') + ']');
}

QByteArray CompactJsonObject::toBytes() const {
    QByteArrayList items;
    for (auto member = members_.cbegin(); member != members_.cend(); ++member)
        items.append(JsonStringLiteral::write(QString::fromUtf8(member.key())) + ':' +
                     member.value());
    return '{' + items.join(',') + '}';
}
