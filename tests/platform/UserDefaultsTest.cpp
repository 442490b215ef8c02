/*
 * Drives a settings store through its JSON file: a test creates a store on a path in a temporary
 * folder, then compares what the readers return, what lies on disk and what was logged. Changes
 * reach the file by an explicit flush, by destruction of the store, or by a delayed write that
 * comes while the test waits. Damaged files are put in place before a store is created on them.
 * Tests that limit the file size or fill the disk lift that again before they expect a write to
 * succeed.
 */
#include "platform/UserDefaults.h"
#include "platform/JsonReader.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/RecordedEventLog.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// What each typed reader gives for each kind of stored value ("-" = absent).
struct ReadCase {
    const char* stored; // JSON text of the stored value, or nullptr for an absent key
    // The expected results are the texts that show() gives, so "60" stands for a number and "true"
    // for a boolean.
    const char* asBool;
    const char* asDouble;
    const char* asInteger;
    const char* asString;
    const char* asData;
};

// Turns the readers' different result types into text so that one table can hold them all. A
// double is printed with up to six significant digits, so 60.0 gives "60", just like the integer.
// A stored string "-" would look the same as an absent value, so the table must not use one.
QString show(const auto& value) {
    if (!value)
        return QStringLiteral("-");
    using T = std::decay_t<decltype(*value)>;
    // Without its own branch a bool would reach QString::number and come out as "1" or "0", as an
    // integer does.
    if constexpr (std::is_same_v<T, bool>)
        return *value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QString::fromLatin1(*value);
    else
        return QString::number(*value);
}

} // namespace

class UserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The subfolder does not exist at first. Tests that plant a file create it with mkpath; tests
    // that only save rely on the store to make it.
    QString path() const { return dir.filePath(QStringLiteral("Corvanel/defaults.json")); }
};

// Stores fed damaged files, and stores written from several threads: also run under the
// address and thread sanitizers.
class UserDefaultsHostileInput : public UserDefaultsTest {};
class UserDefaultsThreadSafety : public UserDefaultsTest {};

// The readers do not convert between kinds: 0 is not false and the string "1" is not a number. A
// whole number can be read both as a double and as an integer, but 0.75 has no integer value. An
// object counts as data only if its "$data" text decodes, so "!!" gives nothing.
TEST_F(UserDefaultsTest, TypedReadsOfEachKindOfValue) {
    const ReadCase cases[] = {
        {nullptr, "-", "-", "-", "-", "-"},
        {"true", "true", "-", "-", "-", "-"},
        {"false", "false", "-", "-", "-", "-"},
        {"0", "-", "0", "0", "-", "-"},
        {"60", "-", "60", "60", "-", "-"},
        {"-3", "-", "-3", "-3", "-", "-"},
        {"0.75", "-", "0.75", "-", "-", "-"},
        {"\"text\"", "-", "-", "-", "text", "-"},
        {"\"1\"", "-", "-", "-", "1", "-"},
        {"{\"$data\":\"Ynl0ZXM=\"}", "-", "-", "-", "-", "bytes"},
        {"{\"$data\":\"!!\"}", "-", "-", "-", "-", "-"},
        {"{\"other\":1}", "-", "-", "-", "-", "-"},
        {"[1,2]", "-", "-", "-", "-", "-"},
        {"null", "-", "-", "-", "-", "-"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        const QByteArray file =
            c.stored ? QByteArray("{\"key\":") + c.stored + "}" : QByteArray("{}");
        QDir().mkpath(QFileInfo(path()).absolutePath());
        TestFiles::write(path(), file);
        UserDefaults store(path());
        EXPECT_EQ(show(store.boolValue("key")), QString::fromLatin1(c.asBool));
        // boolForKey cannot tell absent from false: the stored number 60 gives false here, while
        // boolValue gives no value.
        EXPECT_EQ(store.boolForKey("key"), QByteArray(c.asBool) == "true");
        EXPECT_EQ(show(store.doubleValue("key")), QString::fromLatin1(c.asDouble));
        EXPECT_EQ(show(store.integerValue("key")), QString::fromLatin1(c.asInteger));
        EXPECT_EQ(show(store.stringValue("key")), QString::fromLatin1(c.asString));
        EXPECT_EQ(show(store.dataValue("key")), QString::fromLatin1(c.asData));
        // A key counts as present whatever its value, so a stored null is contained although the
        // typed readers find nothing in it.
        EXPECT_EQ(store.contains("key"), c.stored != nullptr);
    }
}

TEST_F(UserDefaultsTest, SetsAreVisibleAtOnceAndSurviveAReload) {
    {
        UserDefaults store(path());
        store.setBool("isOn", true);
        store.setInteger("note", 60);
        store.setDouble("gain", 1.5);
        store.setString("name", "Main Stage");
        // The length is passed because the first byte is zero: taken as a C string, the array
        // would be empty.
        store.setData("bookmark", QByteArray("\x00\xff\x10", 3));
        store.setJson("Presets.list.v1", QJsonArray{QJsonObject{{"id", "A"}}});
        EXPECT_EQ(store.boolValue("isOn"), true);
        EXPECT_EQ(store.integerValue("note"), 60);
        EXPECT_EQ(store.doubleValue("gain"), 1.5);
        EXPECT_EQ(store.stringValue("name"), "Main Stage");
        store.setString("gone", "x");
        store.remove("gone");
        EXPECT_FALSE(store.contains("gone"));
    } // destruction writes the pending changes
    UserDefaults reloaded(path());
    EXPECT_EQ(reloaded.boolValue("isOn"), true);
    EXPECT_EQ(reloaded.integerValue("note"), 60);
    EXPECT_EQ(reloaded.doubleValue("gain"), 1.5);
    EXPECT_EQ(reloaded.stringValue("name"), "Main Stage");
    EXPECT_EQ(reloaded.dataValue("bookmark"), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(reloaded.jsonValue("Presets.list.v1"),
              QJsonValue(QJsonArray{QJsonObject{{"id", "A"}}}));
    EXPECT_FALSE(reloaded.contains("gone"));
    // Booleans and numbers are kept as JSON booleans and numbers.
    const QJsonObject onDisk = QJsonDocument::fromJson(TestFiles::read(path())).object();
    EXPECT_TRUE(onDisk.value("isOn").isBool());
    // Qt's JSON values have one check for numbers, so isDouble() holds for the whole number 60
    // too.
    EXPECT_TRUE(onDisk.value("note").isDouble());
}

TEST_F(UserDefaultsTest, ChangesCloseTogetherAreWrittenSoonAfter) {
    UserDefaults store(path());
    QSignalSpy changes(&store, &UserDefaults::valueChanged);
    store.setInteger("a", 1);
    store.setInteger("a", 1);
    store.setInteger("b", 2);
    EXPECT_EQ(changes.count(), 3); // every set notifies, equal value or not
    EXPECT_EQ(changes.at(0).at(0).toString(), "a");
    // Nothing has flushed or waited yet, so a file here would mean that a set writes at once.
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(waitUntil([&] { return bool(QFile::exists(path())); }, 2000));
    // The file is read as soon as it exists, so it has to appear complete, with both keys gathered
    // into the same write.
    const QJsonObject onDisk = QJsonDocument::fromJson(TestFiles::read(path())).object();
    EXPECT_EQ(onDisk.value("a").toInt(), 1);
    EXPECT_EQ(onDisk.value("b").toInt(), 2);
}

TEST_F(UserDefaultsThreadSafety, SetsFromAnotherThreadAreSeenAndWritten) {
    UserDefaults store(path());
    std::thread writer([&store] { store.setString("from", "thread"); });
    // Joining first puts the set before the read below: the test is about a set from a thread that
    // did not create the store, not about a race between the two.
    writer.join();
    EXPECT_EQ(store.stringValue("from"), "thread");
    // The delayed write must still come although the thread that asked for it has ended.
    ASSERT_TRUE(waitUntil([&] { return bool(TestFiles::read(path()).contains("thread")); }, 2000));
}

TEST_F(UserDefaultsTest, AnInterruptedSaveLeavesTheOldFileIntact) {
    {
        UserDefaults store(path());
        store.setString("setlist", "kept");
        ASSERT_TRUE(store.flush());
    }
    const QByteArray before = TestFiles::read(path());

    UserDefaults store(path());
    store.setString("big", QString(64 * 1024, QLatin1Char('x')));
    // Let the write run out of room part-way: the file size limit stops it at 1 KiB.
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit small = original;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = 1024;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write fails with an error that flush() can report.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool isWritten = store.flush();
    // The limit holds for the whole process, so it is lifted before the checks, which may print,
    // and before the second flush.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(isWritten);
    EXPECT_EQ(TestFiles::read(path()), before);
    // A failed save must not leave a partly written file beside the old one.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files),
              QStringList{"defaults.json"});
    // The change is still pending and lands with the next successful write.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(TestFiles::read(path()).contains("xxxx"));
}

TEST_F(UserDefaultsHostileInput, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // A text cut short, valid JSON whose root is not an object, and binary data all count as
    // unreadable.
    for (const QByteArray& broken : {QByteArray("{\"truncated\": tr"), QByteArray("[1, 2]"),
                                     QByteArray("\x89PNG\r\n\x1a\n", 8)}) {
        SCOPED_TRACE(broken.toStdString());
        // Clears the file kept aside in the round before; otherwise this round's file would get
        // the name ending in ".unreadable.2".
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(path()).absolutePath());
        TestFiles::write(path(), broken);
        LogCapture log;
        {
            UserDefaults store(path());
            EXPECT_FALSE(store.contains("truncated"));
            store.setBool("fresh", true);
        }
        EXPECT_EQ(log.count("is unreadable"), 1);
        EXPECT_EQ(TestFiles::read(path() + ".unreadable"), broken);
        EXPECT_TRUE(UserDefaults(path()).boolForKey("fresh"));
    }
}

TEST_F(UserDefaultsTest, OnAFullDiskTheOldFileStaysAndTheFailureIsToldOnceUntilAWriteSucceeds) {
    FullDisk disk;
    const QString file = disk.filePath("defaults.json");
    {
        UserDefaults store(file);
        store.setBool("oscEnabled", true);
        ASSERT_TRUE(store.flush());
    }
    const QByteArray before = TestFiles::read(file);
    const auto told = std::make_shared<RecordedEventLog>();
    // A reference, so events that arrive later are seen through it.
    const std::vector<RecordedEventLog::Line>& eventLog = told->lines;
    LogCapture log;
    UserDefaults store(file);
    store.setEventLog(told);
    disk.fill();
    store.setInteger("oscPort", 9001);
    EXPECT_FALSE(store.flush());
    store.setInteger("oscPort", 9002);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(TestFiles::read(file), before);
    // Both failures reach the log, but the event log gets only the first of the run.
    EXPECT_EQ(log.count("Could not write settings to " + file), 2);
    ASSERT_EQ(eventLog.size(), 1u);
    EXPECT_TRUE(eventLog[0].isError);
    EXPECT_TRUE(eventLog[0].message.startsWith("ERROR: Could not save settings - "))
        << eventLog[0].message.toStdString();

    disk.makeRoom();
    EXPECT_TRUE(store.flush());
    // The value set before the second failed flush is the one that lands, not the earlier 9001.
    EXPECT_EQ(UserDefaults(file).integerValue("oscPort"), 9002);
    disk.fill();
    store.setInteger("oscPort", 9003);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(eventLog.size(), 2u); // a new run of failures is told again
    // 9003 is still pending and is written when the store is destroyed, which happens before the
    // disk goes because locals are destroyed in reverse order.
    disk.makeRoom();
}

TEST_F(UserDefaultsHostileInput, AFifoOrAnOversizedFileIsKeptAsideUnreadAndTheStoreStartsEmpty) {
    const QString folder = QFileInfo(path()).absolutePath();
    QDir().mkpath(folder);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    {
        LogCapture log;
        EXPECT_FALSE(UserDefaults(path()).contains("anything")); // returns: nothing blocks
        EXPECT_EQ(log.count("is unreadable"), 1);
    }
    // A sparse file: as large as it says, without taking the room on disk.
    QFile huge(path());
    // The FIFO has been moved aside by now, so this creates a regular file. Opening a FIFO for
    // writing would wait for a reader.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(UserDefaults::largestFileSize + 1));
    huge.close();
    LogCapture log;
    UserDefaults(QString(path())).flush();
    EXPECT_EQ(log.count("The file is larger than 64 MB"), 1);
    // The FIFO already holds the name ".unreadable", so this file gets the next one.
    EXPECT_EQ(QFileInfo(path() + ".unreadable.2").size(), UserDefaults::largestFileSize + 1);
    // The store had no changes, so flush() does not create a new file.
    EXPECT_FALSE(QFileInfo(path()).exists());
}

TEST_F(UserDefaultsHostileInput, ASecondUnreadableFileDoesNotReplaceTheFirstOneKeptAside) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    TestFiles::write(path(), "first broken");
    // The temporary store is gone at the end of this statement and has moved the broken file away,
    // which leaves the path free for the next one.
    UserDefaults(QString(path())).flush();
    TestFiles::write(path(), "second broken");
    UserDefaults(QString(path())).flush();
    EXPECT_EQ(TestFiles::read(path() + ".unreadable"), "first broken");
    EXPECT_EQ(TestFiles::read(path() + ".unreadable.2"), "second broken");
}

TEST_F(UserDefaultsHostileInput, SettingsThatHoldAnOverlongTextAreLeftOutWithOneLine) {
    const QString longest(JsonReader::longestText, QLatin1Char('x'));
    const QString tooLong = longest + QLatin1Char('x');
    QJsonObject stored{
        {"oscAddressPrefix", QString(50 * 1024 * 1024, QLatin1Char('/'))},
        {"MidiEffectEngine.presets.v1", QJsonArray{QJsonObject{{"name", tooLong}}}},
        {"CameraOverlay.userPresets.v1", QJsonObject{{tooLong, 1}}},
        {tooLong, true},
        {"syphonServerName", longest},
        {"oscPort", 9001},
    };
    QDir().mkpath(QFileInfo(path()).absolutePath());
    TestFiles::write(path(), QJsonDocument(stored).toJson());
    LogCapture log;
    UserDefaults store(path());
    const auto eventLog = std::make_shared<RecordedEventLog>();
    // The event log is attached after the file was loaded, so the store has to hold the message
    // back until there is somewhere to send it.
    store.setEventLog(eventLog);
    EXPECT_EQ(eventLog->messages(), QStringList{"ERROR: 4 stored settings held a text longer "
                                                "than 16384 characters and were left out"});
    EXPECT_TRUE(eventLog->lines.at(0).isError);
    EXPECT_EQ(log.count("held a text longer than"), 1);
    EXPECT_FALSE(store.contains("oscAddressPrefix"));
    // One overlong text deep inside a value, or as a key in it, drops the whole setting rather
    // than just that text.
    EXPECT_FALSE(store.contains("MidiEffectEngine.presets.v1"));
    EXPECT_FALSE(store.contains("CameraOverlay.userPresets.v1"));
    EXPECT_EQ(store.stringValue("syphonServerName"), longest);
    EXPECT_EQ(store.integerValue("oscPort"), 9001);
}

TEST_F(UserDefaultsTest, TheStandardStoreLivesInTheUsersConfigFolder) {
    // XDG_CONFIG_HOME must be set for the test run: unset, it reads as an empty text and the
    // expected path would start at the root.
    EXPECT_EQ(UserDefaults::standardFilePath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/Corvanel/defaults.json");
}
