/*
 * Keeps settings in one JSON object in memory and mirrors it to a file. The constructor loads the
 * object once; after that the typed getters share one locked lookup, and the typed setters share
 * one locked insert that marks the object changed, starts a short timer and emits a signal. When
 * the timer fires, or on quit or destruction, the object is turned into bytes under the mutex and
 * written outside it. The mutex guards the object and its pending flag, while the timer belongs to
 * the store's thread.
 */
#include "platform/UserDefaults.h"

#include "platform/AtomicFile.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString dataKey = QStringLiteral("$data");

// Changes closer together than this are written to disk once.
constexpr int saveDelayMs = 250;

// The first free name of the form "<file>.unreadable", "<file>.unreadable.2", …
QString asideName(const QString& filePath) {
    // The plain name counts as the first, so numbering starts at 2: with ".unreadable" and
    // ".unreadable.2" taken, the result ends in ".unreadable.3".
    const QString base = filePath + QStringLiteral(".unreadable");
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char('.') + QString::number(n);
    return candidate;
}

// Whether the value holds, anywhere in it, a text or a key longer than any stored record holds.
bool holdsOverlongText(const QJsonValue& value) {
    if (value.isString())
        return value.toString().size() > JsonReader::longestText;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(),
                           [](const QJsonValue& item) { return holdsOverlongText(item); });
    }
    // Numbers, booleans and null convert to an empty object here, so the loop does not run and
    // they pass.
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().size() > JsonReader::longestText || holdsOverlongText(it.value()))
            return true;
    return false;
}

} // namespace

UserDefaults::UserDefaults(QString filePath, QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)) {
    // Starting a running timer restarts it, so the write follows the last change of a burst:
    // changes at 0, 100 and 200 ms give one write at about 450 ms.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &UserDefaults::flush);
    // The instance is null when the store is built before the application object; then the timer,
    // the destructor and direct calls are what flush it.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
    load();
}

UserDefaults::~UserDefaults() {
    flush();
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Corvanel/defaults.json");
}

UserDefaults& UserDefaults::standard() {
    // Built on the first call, and the thread making that call becomes the store's thread, on
    // which the save timer runs.
    static UserDefaults store(standardFilePath());
    return store;
}

void UserDefaults::load() {
    const WholeFile file = WholeFile::read(filePath_, largestFileSize);
    // A missing file is normal on a first start: the store stays empty, with no warning and
    // nothing to move aside.
    if (file.fault() == WholeFile::Fault::missing)
        return;
    QString problem;
    if (!file.isRead()) {
        problem = file.error();
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.bytes(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            problem = parseError.errorString();
        else if (!document.isObject())
            problem = QStringLiteral("the file does not hold a JSON object");
        else
            values_ = document.object();
    }
    // The text doubles as the success flag: it stays empty only when an object was parsed into
    // values_.
    if (problem.isEmpty()) {
        leaveOutOverlongTexts();
        return;
    }
    // Never overwrite what we could not read: move it aside and start empty.
    const QString aside = asideName(filePath_);
    const bool isKept = QFile::rename(filePath_, aside);
    qCWarning(Log::general).noquote()
        << QStringLiteral("[UserDefaults] Settings file %1 is unreadable (%2); starting with "
                          "empty settings. %3")
               .arg(filePath_, problem,
                    isKept ? QStringLiteral("The file was kept as %1.").arg(aside)
                           : QStringLiteral("It could not be moved aside."));
}

// A setting whose value holds a text longer than any setting has is no setting this program
// wrote: it is left out whole, with one line for all of them.
void UserDefaults::leaveOutOverlongTexts() {
    // Dropping entries does not set the pending flag, so the file keeps them until some later
    // change is written.
    qsizetype leftOut = 0;
    for (auto it = values_.begin(); it != values_.end();) {
        if (it.key().size() > JsonReader::longestText || holdsOverlongText(it.value())) {
            // erase() returns the entry after the removed one, so only the other branch may
            // advance the iterator.
            it = values_.erase(it);
            ++leftOut;
        } else {
            ++it;
        }
    }
    if (leftOut == 0)
        return;
    const QString line = QStringLiteral("%1 stored settings held a text longer than %2 characters "
                                        "and were left out")
                             .arg(leftOut)
                             .arg(JsonReader::longestText);
    qCWarning(Log::general).noquote() << QStringLiteral("[UserDefaults] ") + line;
    eventLog_.write(QStringLiteral("ERROR: ") + line, true);
}

std::optional<QJsonValue> UserDefaults::jsonValue(const QString& key) const {
    // The typed getters and contains() all come through here. The value is copied out under the
    // lock, so a caller can go on using it while another thread changes the store.
    std::lock_guard lock(mutex_);
    const auto found = values_.constFind(key);
    if (found == values_.constEnd())
        return std::nullopt;
    // A stored JSON null is still a value: contains() is true for it, while the typed getters give
    // none.
    return *found;
}

bool UserDefaults::contains(const QString& key) const {
    return jsonValue(key).has_value();
}

bool UserDefaults::boolForKey(const QString& key) const {
    return boolValue(key).value_or(false);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    const auto value = jsonValue(key);
    // The kind is checked first because toBool() gives false for other kinds, which would look
    // like a stored false.
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const auto value = jsonValue(key);
    if (!value || !value->isDouble())
        return std::nullopt;
    return value->toDouble();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
    const auto number = doubleValue(key);
    // Whole numbers only, within the range a double holds exactly.
    constexpr double limit = 9007199254740992.0; // 2^53
    // 3.0 reads as 3, while 2.5 gives no value. The range test also keeps the cast below within
    // what qint64 can hold.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > limit)
        return std::nullopt;
    return static_cast<qint64>(*number);
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const auto value = jsonValue(key);
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const {
    const auto value = jsonValue(key);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject object = value->toObject();
    // Exactly one key is required, so a record that has "$data" among other keys is not taken for
    // raw bytes.
    if (object.size() != 1 || !object.value(dataKey).isString())
        return std::nullopt;
    // Aborting on errors makes damaged base64 read as absent instead of yielding bytes with the
    // bad characters skipped. Characters outside Latin-1 become "?", which is not base64 and fails
    // as well.
    auto decoded = QByteArray::fromBase64Encoding(object.value(dataKey).toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

void UserDefaults::setBool(const QString& key, bool value) {
    store(key, value);
}
void UserDefaults::setInteger(const QString& key, qint64 value) {
    store(key, static_cast<double>(value));
}
void UserDefaults::setDouble(const QString& key, double value) {
    store(key, value);
}
void UserDefaults::setString(const QString& key, const QString& value) {
    store(key, value);
}
void UserDefaults::setData(const QString& key, const QByteArray& value) {
    // Builds the one-key object that dataValue() recognises; the bytes of "Man" are stored as
    // {"$data": "TWFu"}.
    store(key, QJsonObject{{dataKey, QString::fromLatin1(value.toBase64())}});
}
void UserDefaults::setJson(const QString& key, const QJsonValue& value) {
    store(key, value);
}

void UserDefaults::remove(const QString& key) {
    {
        std::lock_guard lock(mutex_);
        values_.remove(key);
        hasPendingChanges_ = true;
    }
    // Removing an absent key also gets here, so it too schedules a write and emits the signal.
    scheduleSave();
    Q_EMIT valueChanged(key);
}

void UserDefaults::store(const QString& key, const QJsonValue& value) {
    {
        std::lock_guard lock(mutex_);
        values_.insert(key, value);
        hasPendingChanges_ = true;
    }
    // The lock is released by now: a directly connected slot runs inside the emit and may read the
    // store, which would deadlock on this non-recursive mutex.
    scheduleSave();
    Q_EMIT valueChanged(key);
}

// Call this after the pending flag is set, or the flush it leads to may find nothing to write.
// Both the queued start and the timeout need an event loop running on the store's thread.
void UserDefaults::scheduleSave() {
    // The timer belongs to the store's thread; a set from elsewhere asks that thread to start it.
    if (QThread::currentThread() == thread())
        saveTimer_.start();
    else
        QMetaObject::invokeMethod(&saveTimer_, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

bool UserDefaults::flush() {
    QByteArray bytes;
    {
        std::lock_guard lock(mutex_);
        // Without changes the file is not touched, so a store that was only read never creates
        // one.
        if (!hasPendingChanges_)
            return true;
        bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
        // Cleared before the write, not after: a set that arrives while the disk is busy raises
        // the flag again and is not lost.
        hasPendingChanges_ = false;
    }
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    QString reason;
    if (!AtomicFile::write(filePath_, bytes, &reason,
                           isPrivate_ ? AtomicFile::Access::ownerOnly
                                      : AtomicFile::Access::asBefore)) {
        {
            // The flag goes up again so that the next flush retries. No timer is started here; the
            // retry comes with the next change, an explicit flush, quitting or destruction.
            std::lock_guard lock(mutex_);
            hasPendingChanges_ = true;
        }
        reportFailedWrite(reason);
        return false;
    }
    // Ends the run of failures, so a later one is told in the event log again.
    isFailing_ = false;
    return true;
}

void UserDefaults::makePrivate() {
    // Set before the flush, which picks the file's access from it. The pending flag is raised as
    // well, because flush() returns early without changes and the file would keep its old access.
    isPrivate_ = true;
    {
        std::lock_guard lock(mutex_);
        hasPendingChanges_ = true;
    }
    flush();
}

void UserDefaults::setEventLog(std::weak_ptr<EventLogSink> eventLog) {
    eventLog_.connect(std::move(eventLog));
}

// The log gets a line for each failure, the event log only for the first of a run: the exchange
// returns the previous state, false at first and then true until a write succeeds.
void UserDefaults::reportFailedWrite(const QString& reason) {
    qCWarning(Log::general).noquote()
        << QStringLiteral("[UserDefaults] Could not write settings to %1: %2")
               .arg(filePath_, reason);
    // Settings change in bursts (a slider moved): one line until the disk takes them again.
    if (std::exchange(isFailing_, true))
        return;
    eventLog_.write(QStringLiteral("ERROR: Could not save settings - ") + reason, true);
}
