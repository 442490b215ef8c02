/*
 * Keeps the user's camera presets in memory and in the settings store. Loading, adding and
 * deleting each build a new list and pass it to setUserPresets, which announces the change and
 * then replaces the old list. Adding and deleting save afterwards; loading does not.
 */
#include "render/CameraPresetManager.h"

#include "platform/Log.h"
#include "render/CameraOverlayEffect.h"

CameraPresetManager::CameraPresetManager(QString storageKey, UserDefaults& store, QObject* parent)
    : QObject(parent), storedPresets_(store, std::move(storageKey)) {
    loadPresets();
}

void CameraPresetManager::loadPresets() {
    QStringList faults;
    // Without a loaded list the current one stays and no signal is sent.
    if (auto presets = storedPresets_.loadReadable<CameraPreset>(&faults))
        setUserPresets(std::move(*presets));
    if (!faults.isEmpty())
        qCWarning(Log::effects()).noquote()
            << QStringLiteral("[CameraPresetManager] The camera presets stored under \"%1\" "
                              "cannot all be read (%2); the readable ones are kept, the stored "
                              "list as it was is kept under \"%3\"")
                   .arg(storedPresets_.key(), faults.join(QStringLiteral("; ")),
                        storedPresets_.unreadableKey());
}

void CameraPresetManager::savePresets() {
    // A value without a JSON form stores nothing.
    storedPresets_.save(userPresets_);
}

void CameraPresetManager::addPreset(const QString& name, const CameraOverlayEffect& effect) {
    // Edited as a copy, so that the real list is still unchanged when willChange goes out.
    QList<CameraPreset> presets = userPresets_;
    presets.append(effect.makePreset(name));
    setUserPresets(std::move(presets));
    savePresets();
}

bool CameraPresetManager::isUserPreset(const QUuid& id) const {
    return std::any_of(userPresets_.cbegin(), userPresets_.cend(),
                       [&id](const CameraPreset& preset) { return preset.id == id; });
}

// An unknown id removes nothing, yet the signal is sent and the list is saved all the same.
void CameraPresetManager::deletePreset(const QUuid& id) {
    QList<CameraPreset> presets = userPresets_;
    presets.removeIf([&id](const CameraPreset& preset) { return preset.id == id; });
    setUserPresets(std::move(presets));
    savePresets();
}

void CameraPresetManager::setUserPresets(QList<CameraPreset> presets) {
    // Slots called directly still see the old list through userPresets().
    Q_EMIT willChange();
    userPresets_ = std::move(presets);
}
