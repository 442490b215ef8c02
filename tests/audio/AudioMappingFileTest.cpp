/*
 * Exports the audio mappings to a file and imports them again, with scripted answers in place of
 * the file dialogs. Results are checked in three places: the bytes written, the list of mappings
 * in memory and the number of logged failures. Files for import are made from raw bytes, so
 * damaged content can be tried as easily as good content. An import either merges into the list or
 * replaces it, and a file that cannot be used must leave the list as it was.
 */
#include "audio/AudioMappingFile.h"
#include "audio/AudioMappingStore.h"
#include "audio/AudioMappings.h"
#include "support/LogCapture.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TemporaryDefaults.h"

#include <QFile>

#include <gtest/gtest.h>

class AudioMappingFileTest : public ::testing::Test {
protected:
    // Every call overwrites the same file and returns the same address, so a file has to be
    // imported before the next one is made.
    QUrl fileWith(const QByteArray& bytes) {
        const QString path = defaults.dir.filePath(QStringLiteral("Imported.json"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    // The IDs keep the order of the list, which lets the tests check where an import places its
    // new entries.
    QStringList parameters() const {
        QStringList ids;
        for (const AudioMapping& mapping : mappings.mappings())
            ids << mapping.parameterID;
        return ids;
    }

    TemporaryDefaults defaults;
    AudioMappings mappings{defaults.store};
    ScriptedFileDialogs dialogs;
};

TEST_F(AudioMappingFileTest, ExportsTheListWhereThePerformerChooses) {
    mappings.addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    const QString path = defaults.dir.filePath(QStringLiteral("Out.json"));
    dialogs.answers = {QUrl::fromLocalFile(path)};
    AudioMappingFile::exportMappings(mappings, dialogs);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].proposedName, QStringLiteral("AudioMappings.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must hold exactly the bytes the store's own encoder gives, so both share one
    // format.
    EXPECT_EQ(file.readAll(), AudioMappingStore::encode(mappings.mappings()));

    LogCapture log;
    // The folder in this path does not exist, so the file cannot be created and the export has to
    // log the failure.
    dialogs.answers = {QUrl::fromLocalFile(defaults.dir.filePath(QStringLiteral("no/such.json")))};
    AudioMappingFile::exportMappings(mappings, dialogs);
    EXPECT_EQ(log.count(QStringLiteral("[AudioReactiveEngine] Failed to export mappings:")), 1);
}

TEST_F(AudioMappingFileTest, ImportsMergeOrReplaceAndBadFilesChangeNothing) {
    mappings.addMapping(QStringLiteral("zoom.amount"), AudioBand::bass);
    AudioMapping other;
    other.parameterID = QStringLiteral("blur.radius");
    AudioMapping sameParameter;
    sameParameter.parameterID = QStringLiteral("zoom.amount");
    // Puts a third entry without a usable parameter before the closing bracket. replace() changes
    // every match, so this relies on the encoded list containing just one such bracket.
    const QByteArray twoGoodOneBad =
        AudioMappingStore::encode({sameParameter, other}).replace("]", R"(,{"id":1}])");

    LogCapture log;
    dialogs.answers = {fileWith(twoGoodOneBad)};
    AudioMappingFile::importMappings(mappings, dialogs, true);
    // Of three entries, one is already mapped and one is unusable, so only the blur entry is
    // added, after the existing one.
    EXPECT_EQ(parameters(), (QStringList{"zoom.amount", "blur.radius"}));
    EXPECT_EQ(mappings.mappings()[0].band, AudioBand::bass); // the one already there wins
    EXPECT_EQ(log.count(QStringLiteral("Failed to import mappings")), 1); // the bad entry

    // The first text is valid JSON but no list, and the second is not JSON at all. Both are
    // imported in replace mode, so the list may be cleared only after the file has proved
    // readable.
    for (const QByteArray& bad : {QByteArray("{\"not\":\"a list\"}"), QByteArray("[{]")}) {
        dialogs.answers = {fileWith(bad)};
        AudioMappingFile::importMappings(mappings, dialogs, false);
        EXPECT_EQ(parameters(), (QStringList{"zoom.amount", "blur.radius"})) << bad.constData();
    }
    dialogs.answers = {QUrl::fromLocalFile(defaults.dir.filePath(QStringLiteral("missing.json")))};
    AudioMappingFile::importMappings(mappings, dialogs, false);
    EXPECT_EQ(parameters().size(), 2);
    // One failure for the bad entry, two for the bad files and one for the missing file make 4.
    EXPECT_EQ(log.count(QStringLiteral("Failed to import mappings")), 4);

    // An empty list is valid content, so replacing with it clears the mappings, unlike the failed
    // imports above.
    dialogs.answers = {fileWith("[]")};
    AudioMappingFile::importMappings(mappings, dialogs, false);
    EXPECT_TRUE(mappings.mappings().isEmpty());
}
