/*
 * Checks how the user's camera presets are kept as a JSON array under one key of the settings
 * store. A manager reads the array while it is built and writes the whole list again when a preset
 * is added or deleted. Some tests work through the manager and look at the store, others plant
 * JSON and then build a manager on it. Entries that cannot be read are left out of the list, and
 * the stored value is copied under a second key, so a later save does not lose it.
 */
#include "render/CameraPresetManager.h"
#include "platform/MainThreadDeleter.h"
#include "platform/UserDefaults.h"
#include "render/CameraOverlayEffect.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("CameraOverlay.userPresets.v1");

// A preset with all eight fields present and of the right type. The tests change one field at a
// time, so a rejection can be put down to that field.
QJsonObject validPreset() {
    return QJsonDocument::fromJson(R"({"id":"6B1E5C2A-3D4F-4A5B-8C9D-0E1F2A3B4C5D",
        "name":"Stage Left","mode":0.66,"threshold":0.3,"opacity":0.9,"param1":0.33,
        "param2":0.5,"flipHorizontal":1})")
        .object();
}

} // namespace

class CameraPresetManagerTest : public ::testing::Test {
protected:
    // Declared before the store, whose file lies in this folder, so that the folder is removed
    // after the store is gone.
    QTemporaryDir dir;
    UserDefaults store{dir.filePath("defaults.json")};
    std::shared_ptr<CameraOverlayEffect> camera = makeMainThreadShared<CameraOverlayEffect>();
};

// Stored values that are not a list of complete presets.
class CameraPresetManagerHostileInput : public CameraPresetManagerTest {};

// The order matters beyond display: other tests pick built-in presets by their index.
TEST_F(CameraPresetManagerTest, TheBuiltInPresetsComeInTheirOrder) {
    const QList<CameraPreset>& presets = CameraPreset::builtInPresets();
    const QStringList names = {"White Silhouette", "Blue Silhouette", "Neon Edges", "Warm Edges",
                               "Green Screen",     "Blue Screen",     "Ghost",      "Raw Feed"};
    ASSERT_EQ(presets.size(), 8);
    for (qsizetype index = 0; index < presets.size(); ++index) {
        EXPECT_EQ(presets[index].name, names[index]);
        EXPECT_EQ(presets[index].flipHorizontal, 1.0f);
    }
    const CameraPreset& warmEdges = presets[3];
    EXPECT_EQ(std::tie(warmEdges.mode, warmEdges.threshold, warmEdges.opacity, warmEdges.param1,
                       warmEdges.param2),
              std::make_tuple(0.33f, 0.4f, 0.7f, 0.08f, 0.4f));
    EXPECT_EQ(&CameraPreset::builtInPresets(), &presets); // built once, shared

    CameraPresetManager manager(key, store);
    EXPECT_TRUE(manager.userPresets().isEmpty());
    for (const CameraPreset& preset : presets)
        EXPECT_FALSE(manager.isUserPreset(preset.id));
}

TEST_F(CameraPresetManagerTest, ASavedPresetIsStoredAsJsonAndComesBackAfterARestart) {
    camera->setMode(0.66f);
    camera->setOpacity(0.9f);
    QUuid id;
    {
        // The first manager ends with this block, so nothing it holds in memory can help the one
        // built after the restart.
        CameraPresetManager manager(key, store);
        QSignalSpy willChange(&manager, &CameraPresetManager::willChange);
        manager.addPreset("Chroma", *camera);
        EXPECT_EQ(willChange.count(), 1);
        ASSERT_EQ(manager.userPresets().size(), 1);
        id = manager.userPresets().front().id;
        EXPECT_TRUE(manager.isUserPreset(id));
    }
    const QJsonArray stored = store.jsonValue(key)->toArray();
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject object = stored.first().toObject();
    // QJsonObject returns its keys sorted, hence the alphabetical order. The exact list also fails
    // on a missing or additional field.
    EXPECT_EQ(object.keys(), QStringList({"flipHorizontal", "id", "mode", "name", "opacity",
                                          "param1", "param2", "threshold"}));
    // QUuid writes lower-case letters, while the stored form is upper case without braces.
    EXPECT_EQ(object["id"].toString(), id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(object["name"].toString(), "Chroma");
    // Widened directly to a double, 0.66f would be about 0.66000003 and would not equal 0.66.
    EXPECT_EQ(object["mode"].toDouble(), 0.66); // written as the float's shortest form
    EXPECT_EQ(object["opacity"].toDouble(), 0.9);
    EXPECT_EQ(object["flipHorizontal"].toDouble(), 1.0);

    // Through the file on disk, as after a restart.
    ASSERT_TRUE(store.flush());
    // A second store that reads the file afresh, which is why the first one had to be flushed.
    UserDefaults reopened(store.filePath());
    CameraPresetManager restarted(key, reopened);
    ASSERT_EQ(restarted.userPresets().size(), 1);
    CameraPreset expected = camera->makePreset("Chroma");
    // makePreset gives each preset a new id, so the saved one is put in before the presets are
    // compared as a whole.
    expected.id = id;
    EXPECT_EQ(restarted.userPresets().front(), expected);
}

TEST_F(CameraPresetManagerTest, PresetsMayShareANameAndAreDeletedById) {
    CameraPresetManager manager(key, store);
    manager.addPreset("Look", *camera);
    // Makes the two presets called "Look" differ in content, as two saves under one name may.
    camera->setThreshold(0.1f);
    manager.addPreset("Look", *camera);
    manager.addPreset("Other", *camera);
    ASSERT_EQ(manager.userPresets().size(), 3);
    const QUuid middle = manager.userPresets()[1].id;
    EXPECT_NE(manager.userPresets()[0].id, middle);

    QSignalSpy willChange(&manager, &CameraPresetManager::willChange);
    // The first preset has the same name and must stay: the id alone decides which one goes, and
    // the others keep their order.
    manager.deletePreset(middle);
    EXPECT_EQ(willChange.count(), 1);
    ASSERT_EQ(manager.userPresets().size(), 2);
    EXPECT_EQ(manager.userPresets()[0].name, "Look");
    EXPECT_EQ(manager.userPresets()[1].name, "Other");
    EXPECT_FALSE(manager.isUserPreset(middle));
    EXPECT_EQ(store.jsonValue(key)->toArray().size(), 2);
}

TEST_F(CameraPresetManagerTest, DeletingABuiltInIdChangesNothingButStillWritesTheList) {
    CameraPresetManager manager(key, store);
    // Building a manager on an empty store writes nothing, so the array found below comes from the
    // deletion.
    EXPECT_FALSE(store.contains(key));
    manager.deletePreset(CameraPreset::builtInPresets().front().id);
    EXPECT_TRUE(manager.userPresets().isEmpty());
    // The key now holds an empty array, which is not the same as a missing key.
    EXPECT_EQ(store.jsonValue(key), QJsonValue(QJsonArray()));
}

TEST_F(CameraPresetManagerTest, ReadsPresetsWrittenByHandWithExtraKeysAndLowerCaseIds) {
    QJsonObject preset = validPreset();
    // Ids are saved in upper case but accepted in either, since the comparison below is between
    // UUID values and not their texts.
    preset["id"] = preset["id"].toString().toLower();
    preset["comment"] = "ignored";
    store.setJson(key, QJsonArray{preset});
    CameraPresetManager manager(key, store);
    ASSERT_EQ(manager.userPresets().size(), 1);
    EXPECT_EQ(manager.userPresets().front().id,
              QUuid::fromString(QStringLiteral("6B1E5C2A-3D4F-4A5B-8C9D-0E1F2A3B4C5D")));
    EXPECT_EQ(manager.userPresets().front().mode, 0.66f);
}

TEST_F(CameraPresetManagerHostileInput, UnreadablePresetsAreSkippedAndTheListIsKeptAside) {
    // Both helpers start from a fresh valid preset, so changes do not add up from row to row.
    const auto without = [](const char* field) {
        QJsonObject preset = validPreset();
        preset.remove(QLatin1String(field));
        return preset;
    };
    const auto with = [](const char* field, const QJsonValue& value) {
        QJsonObject preset = validPreset();
        preset[QLatin1String(field)] = value;
        return preset;
    };
    struct Case {
        QJsonValue stored;
        // How many presets the manager should still offer; a bad entry costs only itself, whether
        // it stands before or after a good one.
        int readable;
    };
    // Types must match exactly: the text "0.5" is no number for the mode and 42 is no id. QUuid
    // itself could read the id in braces, but the manager does not accept that form. When the
    // stored value is not an array at all, nothing is read from it, not even the valid preset
    // inside the object.
    const Case cases[] = {
        {QJsonArray{validPreset(), without("flipHorizontal")}, 1},
        {QJsonArray{without("id"), validPreset()}, 1},
        {QJsonArray{with("id", "not a uuid")}, 0},
        {QJsonArray{with("id", "{6B1E5C2A-3D4F-4A5B-8C9D-0E1F2A3B4C5D}")}, 0},
        {QJsonArray{with("id", 42)}, 0},
        {QJsonArray{with("name", QJsonValue::Null)}, 0},
        {QJsonArray{with("mode", "0.5")}, 0},
        {QJsonArray{with("opacity", QJsonArray{1})}, 0},
        {QJsonArray{validPreset(), "a string"}, 1},
        {QJsonObject{{"presets", QJsonArray{validPreset()}}}, 0},
        {QJsonValue("[]"), 0},
        {QJsonValue(3), 0},
    };
    for (const auto& [stored, readable] : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{stored}).toJson(QJsonDocument::Compact).data());
        // Removes the copy left by the previous row, so the check below sees the one made for this
        // row.
        store.remove(key + ".unreadable");
        store.setJson(key, stored);
        // Has to exist before the manager, which logs its message while it is being built.
        LogCapture log;
        CameraPresetManager manager(key, store);
        EXPECT_EQ(manager.userPresets().size(), readable);
        if (readable) {
            EXPECT_EQ(manager.userPresets().front().name, validPreset()["name"].toString());
        }
        EXPECT_EQ(store.jsonValue(key), stored); // loading changes nothing stored
        EXPECT_EQ(store.jsonValue(key + ".unreadable"), stored);
        EXPECT_EQ(log.count("[CameraPresetManager] The camera presets stored under"), 1);

        // Saving replaces the stored list with the readable presets and the new one; the copy
        // aside stays.
        manager.addPreset("Fresh", *camera);
        // With one good and one broken entry stored, the list then holds two: the good one and
        // "Fresh". The broken entry survives only in the copy.
        EXPECT_EQ(store.jsonValue(key)->toArray().size(), readable + 1);
        EXPECT_EQ(store.jsonValue(key + ".unreadable"), stored);
    }
}

TEST_F(CameraPresetManagerTest, AListWithAValueJsonCannotHoldIsNotStored) {
    CameraPresetManager manager(key, store);
    manager.addPreset("Kept", *camera);
    // JSON has no number for infinity, so a list containing this value cannot be written
    // faithfully.
    camera->setParam2(std::numeric_limits<float>::infinity());
    manager.addPreset("Unstorable", *camera);
    // The new preset is still usable in memory, so here the manager holds two presets while the
    // store has one. The save is dropped as a whole, without writing the part of the list that
    // would fit.
    EXPECT_EQ(manager.userPresets().size(), 2);
    const QJsonArray stored = store.jsonValue(key)->toArray();
    ASSERT_EQ(stored.size(), 1); // the earlier list stays
    EXPECT_EQ(stored.first()["name"].toString(), "Kept");
}
