#pragma once

#include "triggers/ActiveMidiEffect.h"
#include "triggers/MidiEffectPresetStore.h"
#include "triggers/NoteEffectTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>

class Clock;
class EffectManager;
struct MidiEffectOverlay;

// Turns MIDI notes into effects with an envelope: a note that a mapping ties to a preset fires
// the preset, and 30 times a second the engine evaluates every running effect's attack, sustain
// and release, scales it by the note's velocity and lays the result over the effects through
// the effect manager's MIDI overlay. It never writes an effect's own values.
//
// At most four effects run at once; a fifth firing first drops the oldest. The engine ticks on
// its own timer only while an effect runs; the playback clock also calls tick() while a song
// plays. Main thread only.
class MidiEffectEngine : public MidiEffectPresetStore, public NoteEffectTarget {
    Q_OBJECT
    Q_PROPERTY(QSet<QString> activeEffectIDs READ activeEffectIDs NOTIFY activeEffectIDsChanged)
    Q_PROPERTY(QSet<QUuid> activePresetIDs READ activePresetIDs NOTIFY activePresetIDsChanged)

public:
    static constexpr qsizetype maximumActiveEffects = 4;
    static constexpr int velocityDivisor = 127;
    static constexpr std::chrono::milliseconds tickPeriod{33}; // 1/30 s

    // Keeps its presets and mappings in the settings store and tells the performer through the
    // event log when a stored list cannot be read; envelopes run on the clock and write the MIDI
    // overlay of the effect manager.
    MidiEffectEngine(UserDefaults& store, const Clock& clock, EventLogSink& eventLog,
                     EffectManager* effectManager = nullptr, QObject* parent = nullptr);
    ~MidiEffectEngine() override;

    // The effect manager whose MIDI overlay the engine writes; held without owning it.
    EffectManager* effectManager() const;
    void setEffectManager(EffectManager* effectManager);

    // Fires the preset of the note's first mapping, or releases its running toggle. False, with
    // nothing changed, for a note without a mapping, a mapping whose preset is gone, or while no
    // effect manager is set: the note then goes on to the song trigger.
    bool handleNoteOn(int note, int velocity) override;
    // Fires the preset as the editor's preview does: velocity-scaled, without mappings and
    // without a log line.
    void firePreset(const MidiEffectPreset& preset, int velocity);

    // Evaluates the running effects into the MIDI overlay, ends those that are over and
    // publishes the running presets and effects.
    void tick();
    void startTickTimer();
    void stopTickTimerIfIdle();
    bool hasTickTimer() const { return tickTimer_.isActive(); }

    // The running effects, oldest first.
    const QList<ActiveMidiEffect>& activeEffects() const { return activeEffects_; }
    // The effect IDs of every layer, and the preset IDs, of the running effects as of the last
    // tick.
    const QSet<QString>& activeEffectIDs() const { return activeEffectIDs_; }
    const QSet<QUuid>& activePresetIDs() const { return activePresetIDs_; }

Q_SIGNALS:
    void activeEffectIDsChanged();
    void activePresetIDsChanged();

private:
    void fire(const MidiEffectPreset& preset, float velocityScale);
    // Lets every running effect of a deleted preset fade out by its release.
    void releaseEffectsOfPreset(const QUuid& presetID);
    // The overlay of the running effects at the time, with the effect and preset IDs they use.
    MidiEffectOverlay overlayAt(double now, QSet<QString>& effectIDs, QSet<QUuid>& presetIDs) const;
    void setActiveEffectIDs(QSet<QString> effectIDs);
    void setActivePresetIDs(QSet<QUuid> presetIDs);

    const Clock& clock_;
    QList<ActiveMidiEffect> activeEffects_;
    QSet<QString> activeEffectIDs_;
    QSet<QUuid> activePresetIDs_;
    QPointer<EffectManager> effectManager_;
    QTimer tickTimer_;
};
