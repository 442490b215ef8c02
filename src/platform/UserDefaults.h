#pragma once

#include "platform/EventLogRelay.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include <mutex>
#include <optional>

// The typed settings store: one JSON object, key → value, in
// $XDG_CONFIG_HOME/Corvanel/defaults.json.
//
// How values are kept in the file:
//  - booleans as JSON booleans, integers and doubles as JSON numbers, strings as JSON strings;
//  - data (raw bytes) as an object with the single key "$data" holding the bytes in base64;
//  - record collections (presets, mappings, …) as their own JSON value (an array or object),
//    through setJson()/jsonValue(), so that the file stays readable.
//
// Reads never fail. A key that is absent, or holds another kind of value, reads as absent:
// boolForKey() then gives false, the optional readers give no value. An integer read accepts a
// number only when it is whole.
//
// Every set is visible at once to every reader, from any thread. The file is written
// atomically, soon after a change (changes close together are written once) and when the store
// is destroyed or the application quits. A write that fails (a full disk) leaves the old file as
// it was, is logged, and is said once in the event log until a write succeeds again. A file that
// cannot be read, or is larger than any settings file can be (largestFileSize), is kept aside as
// "defaults.json.unreadable" and the store starts empty, with one warning. A setting whose value
// holds a text longer than any stored record holds (JsonReader::longestText) is left out, with
// one line in the log and the event log for all of them.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    // A settings file larger than this holds something else, or grew without bound: reading it
    // would slow every start and rewriting it would keep it that size.
    static constexpr qint64 largestFileSize = 64LL * 1024 * 1024;

    explicit UserDefaults(QString filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    // The process's store, in the user's configuration folder. Only the program's entry point
    // takes it: the application hands it to every manager, and tests give each their own store.
    static UserDefaults& standard();
    static QString standardFilePath();

    bool boolForKey(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    // The stored value whatever its kind (collections are read this way).
    std::optional<QJsonValue> jsonValue(const QString& key) const;
    bool contains(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setJson(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    // Writes pending changes now, on the store's thread. False when the write failed; the
    // previous file is then intact and the changes stay pending for the next attempt.
    bool flush();

    QString filePath() const { return filePath_; }

    // The store holds a secret: from now on its file is the user's alone. It is written at once
    // so, a file that others could read made the user's first, and so is every later write, from
    // its first byte. The store's thread.
    void makePrivate();

    // Where failed writes are told to the performer, held weakly; failures before it is set
    // are told then. Main thread.
    void setEventLog(std::weak_ptr<EventLogSink> eventLog);

Q_SIGNALS:
    // Emitted on the setting thread after every set or removal of the key.
    void valueChanged(const QString& key);

private:
    void load();
    void leaveOutOverlongTexts();
    void store(const QString& key, const QJsonValue& value);
    void scheduleSave();
    void reportFailedWrite(const QString& reason);

    const QString filePath_;
    mutable std::mutex mutex_;
    QJsonObject values_;
    bool hasPendingChanges_ = false;
    bool isPrivate_ = false; // the store's thread
    QTimer saveTimer_;
    // A write failed and none has succeeded since: the event log has been told.
    bool isFailing_ = false;
    EventLogRelay eventLog_;
};
