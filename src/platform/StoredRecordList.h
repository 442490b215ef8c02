#pragma once

#include "platform/DecodingError.h"
#include "platform/EncodingError.h"
#include "platform/JsonReader.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// A list of records kept in the settings store as one JSON array under a key, each record in
// its JSON form (Record::toJson, Record::fromJson).
class StoredRecordList {
public:
    StoredRecordList(UserDefaults& store, QString key);

    const QString& key() const { return key_; }
    // "<key>.unreadable": where a stored value that cannot be read is kept.
    QString unreadableKey() const;

    // The stored records; none when nothing is stored. A stored value that does not read as a
    // whole (not an array, or any element at fault) is first copied to unreadableKey(), so that
    // the next save cannot lose it, and then throws DecodingError naming the fault.
    template <class Record> std::optional<QList<Record>> load() const {
        const std::optional<QJsonValue> stored = storedValue();
        if (!stored)
            return std::nullopt;
        try {
            return JsonReader::array(*stored, &Record::fromJson);
        } catch (const DecodingError&) {
            keepUnreadable(*stored);
            throw;
        }
    }

    // The stored records that can be read, in their order; none when nothing is stored. Each
    // element at fault is skipped (a value that is not an array gives no records) with a note
    // in *faults; when anything was skipped, the stored value is first copied to
    // unreadableKey(), so that the next save cannot lose it.
    template <class Record> std::optional<QList<Record>> loadReadable(QStringList* faults) const {
        const std::optional<QJsonValue> stored = storedValue();
        if (!stored)
            return std::nullopt;
        QList<Record> records;
        if (!stored->isArray()) {
            faults->append(QStringLiteral("the stored value is not an array"));
        } else {
            const QJsonArray array = stored->toArray();
            for (qsizetype i = 0; i < array.size(); ++i) {
                try {
                    records.append(
                        Record::fromJson(JsonReader(array.at(i), QStringLiteral("[%1]").arg(i))));
                } catch (const DecodingError& error) {
                    faults->append(error.message());
                }
            }
        }
        if (!faults->isEmpty())
            keepUnreadable(*stored);
        return records;
    }

    // Stores the records in place of the stored value. A record without a JSON form (a number
    // that is not finite) stores nothing and gives false.
    template <class Record> bool save(const QList<Record>& records) const {
        QJsonArray array;
        try {
            for (const Record& record : records)
                array.append(record.toJson());
        } catch (const EncodingError&) {
            return false;
        }
        store(array);
        return true;
    }

private:
    std::optional<QJsonValue> storedValue() const;
    void keepUnreadable(const QJsonValue& value) const;
    void store(const QJsonArray& array) const;

    UserDefaults& store_;
    QString key_;
};
