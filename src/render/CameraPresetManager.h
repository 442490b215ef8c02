#pragma once

#include "platform/StoredRecordList.h"
#include "render/CameraPreset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class CameraOverlayEffect;
class UserDefaults;

// The user's own camera presets (the built-in ones are CameraPreset::builtInPresets()), kept as
// one JSON array in the settings store under the storage key. Main thread only.
//
// Stored presets are read one by one: one that cannot be read is skipped and the others are
// kept. When any is skipped, the stored value is first copied to "<storage key>.unreadable", so
// that the next save, which replaces the stored list, loses nothing.
class CameraPresetManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<CameraPreset> userPresets READ userPresets NOTIFY willChange)

public:
    // Starts with an empty list and loads the presets stored under the key.
    CameraPresetManager(QString storageKey, UserDefaults& store, QObject* parent = nullptr);

    const QList<CameraPreset>& userPresets() const { return userPresets_; }
    const QString& storageKey() const { return storedPresets_.key(); }

    // Replaces the list with the readable presets of the stored list when one is stored;
    // otherwise the list stays as it is.
    void loadPresets();
    // Stores the list under the storage key, replacing what was there.
    void savePresets();
    // Appends a preset of the effect's current values under the name (stored as given; names
    // may repeat), then saves.
    void addPreset(const QString& name, const CameraOverlayEffect& effect);
    // True when the user list holds a preset with the id; built-in presets never count.
    bool isUserPreset(const QUuid& id) const;
    // Removes every user preset with the id, keeping the order of the rest, then saves.
    void deletePreset(const QUuid& id);

Q_SIGNALS:
    // Sent before the list changes.
    void willChange();

private:
    void setUserPresets(QList<CameraPreset> presets);

    const StoredRecordList storedPresets_;
    QList<CameraPreset> userPresets_;
};
