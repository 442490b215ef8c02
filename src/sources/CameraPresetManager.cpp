/*
 * Keeps the user's camera presets in memory and mirrors them in the store under one key. Every
 * change follows the same path: copy the list, edit the copy, hand it to setUserPresets(), which
 * announces the change, then write the whole list with savePresets(). Loading happens once, in the
 * constructor, and uses the same setter without saving.
 */
#include "sources/CameraPresetManager.h"

#include "platform/EncodingError.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "sources/CameraOverlayEffect.h"

#include <QJsonArray>

CameraPresetManager::CameraPresetManager(QString storageKey, QObject* parent)
    : CameraPresetManager(std::move(storageKey), UserDefaults::standard(), parent) {}

CameraPresetManager::CameraPresetManager(QString storageKey, UserDefaults& store, QObject* parent)
    : QObject(parent), storageKey_(std::move(storageKey)), store_(store) {
    loadPresets();
}

// All or nothing: the presets gather in a local list, so one unreadable entry leaves userPresets_
// as it was. With nothing stored, no change is announced.
void CameraPresetManager::loadPresets() {
    const std::optional<QJsonValue> stored = store_.jsonValue(storageKey_);
    if (!stored)
        return;
    QList<CameraPreset> presets;
    try {
        if (!stored->isArray())
            throw DecodingError(QStringLiteral("The stored value is not an array."));
        const QJsonArray array = stored->toArray();
        for (qsizetype index = 0; index < array.size(); ++index)
            presets.append(CameraPreset::fromJson(
                JsonReader(array[index], QStringLiteral("[%1]").arg(index))));
    } catch (const DecodingError& error) {
        // The next savePresets() overwrites the value under storageKey_, so the unreadable one is
        // copied to a second key first. For the key "presets" that is "presets.unreadable".
        const QString backupKey = storageKey_ + QStringLiteral(".unreadable");
        store_.setJson(backupKey, *stored);
        qCWarning(Log::effects()).noquote()
            << QStringLiteral("[CameraPresetManager] The camera presets stored under \"%1\" "
                              "cannot be read (%2); they are kept under \"%3\"")
                   .arg(storageKey_, error.message(), backupKey);
        return;
    }
    setUserPresets(std::move(presets));
}

// The array is complete before the store is touched. If a preset cannot be encoded, the earlier
// stored list stays, while the list in memory keeps the change.
void CameraPresetManager::savePresets() {
    QJsonArray array;
    try {
        for (const CameraPreset& preset : userPresets_)
            array.append(preset.toJson());
    } catch (const EncodingError&) {
        return; // a value without a JSON form: nothing is stored
    }
    store_.setJson(storageKey_, array);
}

void CameraPresetManager::addPreset(const QString& name, const CameraOverlayEffect& effect) {
    QList<CameraPreset> presets = userPresets_;
    presets.append(effect.makePreset(name));
    setUserPresets(std::move(presets));
    savePresets();
}

bool CameraPresetManager::isUserPreset(const QUuid& id) const {
    return std::any_of(userPresets_.cbegin(), userPresets_.cend(),
                       [&id](const CameraPreset& preset) { return preset.id == id; });
}

// An id that is not in the list changes nothing, but the change is still announced and the list
// saved.
void CameraPresetManager::deletePreset(const QUuid& id) {
    QList<CameraPreset> presets = userPresets_;
    presets.removeIf([&id](const CameraPreset& preset) { return preset.id == id; });
    setUserPresets(std::move(presets));
    savePresets();
}

// The signal goes out before the assignment, so a directly connected slot still reads the old
// list.
void CameraPresetManager::setUserPresets(QList<CameraPreset> presets) {
    Q_EMIT willChange();
    userPresets_ = std::move(presets);
}
