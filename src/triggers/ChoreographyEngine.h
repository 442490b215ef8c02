#pragma once

#include "render/EffectStateSnapshot.h"
#include "triggers/Choreography.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class EffectManager;

// Plays a song's choreography into an effect manager while the song plays. On every update, for
// the events that cover the song's time:
//  - an event of an impact effect becomes an intensity and phase envelope in the effect
//    manager's choreography overlay (the strongest event of an effect wins);
//  - an event of any other effect takes that effect over (switching it on) and writes its
//    parameter curves through the parameter cache; once no event covers the effect any more, it
//    is handed back as it was before its first event.
// Stopping restores every effect to its state at the start. The owner calls updateChoreography
// from its playback clock, 30 times a second. Main thread only.
class ChoreographyEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(
        QSet<QString> automatedEffectIDs READ automatedEffectIDs NOTIFY automatedEffectIDsChanged)

public:
    // An impact event's envelope: the phase runs from 0 to 1 over the event; the intensity holds
    // 1 and falls linearly to 0 over the event's last 0.4 s (a shorter event starts falling at
    // once, at the same slope).
    struct ImpactLevel {
        float intensity;
        float phase;
    };
    static constexpr double impactReleaseTime = 0.4;
    static ImpactLevel impactLevel(double elapsed, double duration);

    explicit ChoreographyEngine(QObject* parent = nullptr);

    // True from a start with at least one event until the stop.
    bool isActive() const { return isActive_; }
    // The effect IDs of the events that covered the time at the last update.
    const QSet<QString>& automatedEffectIDs() const { return automatedEffectIDs_; }

    EffectManager* effectManager() const;
    const std::optional<Choreography>& choreography() const { return choreography_; }
    // Every effect's state at the start, restored by the stop.
    const std::optional<EffectStateSnapshot>& preChoreographySnapshot() const {
        return preChoreographySnapshot_;
    }
    // The effects taken over by events, to be handed back when no event covers them any more.
    const QSet<QString>& choreographyOwnedEffects() const { return choreographyOwnedEffects_; }

    // Stops a running choreography first; then, when the choreography has events, keeps it and
    // the effect manager (without owning it), takes the start snapshot and becomes active. The
    // first update comes from the owner's clock.
    void startChoreography(const std::optional<Choreography>& choreography,
                           EffectManager& effectManager);
    // Applies the events at the song's time, in seconds. Does nothing unless active with an
    // effect manager that still exists.
    void updateChoreography(double time);
    // Restores the start snapshot, clears the choreography overlay and forgets the choreography.
    // Does nothing unless active.
    void stopChoreography();

Q_SIGNALS:
    void isActiveChanged();
    void automatedEffectIDsChanged();

private:
    void takeOver(EffectManager& manager, const QString& effectID);
    void applyCurves(EffectManager& manager, const ChoreographyEvent& event, double elapsed);
    void handBack(EffectManager& manager, const QString& effectID);
    void setIsActive(bool isActive);
    void setAutomatedEffectIDs(QSet<QString> effectIDs);

    bool isActive_ = false;
    QSet<QString> automatedEffectIDs_;
    QPointer<EffectManager> effectManager_;
    std::optional<Choreography> choreography_;
    std::optional<EffectStateSnapshot> preChoreographySnapshot_;
    QSet<QString> choreographyOwnedEffects_;
    // For each owned effect, its state just before its first event touched it.
    QHash<QString, EffectStateSnapshot::EffectState> preEventStates_;
};
