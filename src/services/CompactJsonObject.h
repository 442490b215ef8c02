#pragma once

#include "services/JsonStringLiteral.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// A JSON object written compactly with its keys in sorted (ordinal) order, as the status
// document needs: no whitespace, absent values left out rather than written as null, and every
// text written with the escapes chosen for the whole object.
class CompactJsonObject {
public:
    explicit CompactJsonObject(JsonStringLiteral::Escapes escapes) : escapes_(escapes) {}

    void insert(const QByteArray& key, bool value);
    void insert(const QByteArray& key, qint64 value);
    void insert(const QByteArray& key, const QString& value);
    void insert(const QByteArray& key, const std::optional<QString>& value);
    void insert(const QByteArray& key, const QStringList& values);
    // A value already written as JSON text.
    void insertJson(const QByteArray& key, const QByteArray& jsonText);

    QByteArray toBytes() const;

private:
    JsonStringLiteral::Escapes escapes_;
    QMap<QByteArray, QByteArray> members_; // key → its value's JSON text
};
