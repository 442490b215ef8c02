/*
 * Moves raw JSON between the settings store and the header's templates, which convert the records
 * and decide when a value is set aside.
 */
#include "platform/StoredRecordList.h"

#include "platform/UserDefaults.h"

// The store is held by reference and must outlive the list.
StoredRecordList::StoredRecordList(UserDefaults& store, QString key)
    : store_(store), key_(std::move(key)) {}

QString StoredRecordList::unreadableKey() const {
    return key_ + QStringLiteral(".unreadable");
}

std::optional<QJsonValue> StoredRecordList::storedValue() const {
    return store_.jsonValue(key_);
}

void StoredRecordList::keepUnreadable(const QJsonValue& value) const {
    store_.setJson(unreadableKey(), value);
}

void StoredRecordList::store(const QJsonArray& array) const {
    store_.setJson(key_, array);
}
