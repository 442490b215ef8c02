#pragma once

#include "render/AtomicEffectOverlay.h"
#include "render/EffectCatalogue.h"
#include "render/EffectCategory.h"
#include "render/EffectStateSnapshot.h"
#include "render/MidiEffectOverlay.h"
#include "render/ParameterBinding.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CameraPresetManager;
class UserDefaults;

// The one owner of the built-in effects, created from their catalogue rows in the fixed effect
// order: the 13 basic effects, the particle and camera overlays, then the 11 impact effects. It
// finds effects by effect ID, indexes every parameter by parameter ID (parameterCache), holds the
// two overlays that the MIDI effect engine and the choreography engine lay over the effects, and
// publishes a change (tick) whenever any effect changes, so that views observing the manager
// redraw.
//
// Main thread only, except that render threads read the effects' values (without a lock, each
// value whole) and both overlays (each as one whole record) once per frame. Create the
// application's manager with makeMainThreadShared<EffectManager>(store) so that renderers can hold
// it weakly and its destruction stays on the main thread.
class EffectManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 tick READ tick NOTIFY willChange)

public:
    // Reads the camera presets from the settings store, which keeps them.
    explicit EffectManager(UserDefaults& store);
    ~EffectManager() override;

    // The change counter: raised by one (wrapping) for every change notification of any effect
    // while isBatchUpdating() is false; willChange() is sent first.
    qint64 tick() const { return tick_; }

    // The built-in effect of a class, e.g. effect<KaleidoscopeEffect>().
    template <class Effect> Effect& effect() const {
        constexpr std::size_t position = EffectCatalogue::position(Effect::effectID);
        static_assert(position < EffectCatalogue::effectCount, "the class has no catalogue row");
        return static_cast<Effect&>(*effects_[position]);
    }

    // The user's camera presets, stored under "CameraOverlay.userPresets.v1".
    CameraPresetManager& cameraPresetManager() const { return *cameraPresetManager_; }

    // The effect IDs in the fixed effect order ("invert" … "smear"); the impact effects' IDs are
    // all lower case ("zoompunch").
    static const QStringList& effectIDs();
    // The effects in the fixed effect order, position for position with effectIDs().
    const std::vector<std::shared_ptr<VideoEffect>>& effects() const { return effects_; }
    // The effect whose ID is exactly the text (case included); none for any other text.
    std::shared_ptr<VideoEffect> effectWithID(const QString& effectID) const;
    // The category's effects as (effect ID, effect) in the category's order; IDs without an
    // effect are skipped.
    QList<std::pair<QString, std::shared_ptr<VideoEffect>>>
    effectsInCategory(EffectCategory category) const;

    // Every parameter of every effect by parameter ID; an absent ID names no parameter.
    // Writing through a binding sets the parameter on its effect, which notifies.
    const QHash<QString, ParameterBinding>& parameterCache() const { return parameterCache_; }

    // The switch and every parameter value of each effect, in the fixed effect order. Changes
    // nothing.
    EffectStateSnapshot captureSnapshot() const;
    // One effect's switch and parameter values; none for an ID that names no effect.
    std::optional<EffectStateSnapshot::EffectState> captureState(const QString& effectID) const;
    // Writes a snapshot back, entry by entry in list order: the entry's switch on its effect,
    // then each of its values through parameterCache, exactly as stored. An entry whose effect
    // ID names no effect is skipped whole; a parameter ID that names no parameter is skipped.
    // Effects the snapshot does not list keep their state. Every write notifies as usual.
    void restoreSnapshot(const EffectStateSnapshot& snapshot);

    // Set while a component writes many parameters in one go: effect changes then leave tick
    // alone.
    bool isBatchUpdating() const { return isBatchUpdating_; }
    void setIsBatchUpdating(bool isBatchUpdating) { isBatchUpdating_ = isBatchUpdating; }

    // Written by the MIDI effect engine; read by renderers from any thread.
    MidiEffectOverlay midiOverlay() const { return midiOverlay_.load(); }
    void setMidiOverlay(const MidiEffectOverlay& overlay) { midiOverlay_.store(overlay); }
    // Written by the choreography engine; read by renderers from any thread.
    MidiEffectOverlay choreographyOverlay() const { return choreographyOverlay_.load(); }
    void setChoreographyOverlay(const MidiEffectOverlay& overlay) {
        choreographyOverlay_.store(overlay);
    }

    // The effect IDs that MIDI presets drive at the moment; written by the MIDI effect engine,
    // read by the effect rack.
    const QSet<QString>& midiActiveEffectIDs() const { return midiActiveEffectIDs_; }
    void setMidiActiveEffectIDs(QSet<QString> effectIDs) {
        midiActiveEffectIDs_ = std::move(effectIDs);
        Q_EMIT midiActiveEffectIDsChanged();
    }

Q_SIGNALS:
    // Sent before tick changes, that is on every counted change of any effect.
    void willChange();
    void midiActiveEffectIDsChanged();

private:
    void effectWillChange();

    qint64 tick_ = 0;
    std::unique_ptr<CameraPresetManager> cameraPresetManager_;
    std::vector<std::shared_ptr<VideoEffect>> effects_;
    QHash<QString, ParameterBinding> parameterCache_;
    bool isBatchUpdating_ = false;
    AtomicEffectOverlay midiOverlay_;
    AtomicEffectOverlay choreographyOverlay_;
    QSet<QString> midiActiveEffectIDs_;
};
