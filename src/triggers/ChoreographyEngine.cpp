/*
 * Applies timed events to an effect manager, at times passed in by the caller. Starting saves the
 * manager's whole state; each update sorts the covering events into overlay levels or takeovers,
 * then hands back the effects that are no longer covered; stopping restores the saved state. Two
 * kinds of saved state coexist: preChoreographySnapshot_ for the whole run and preEventStates_ for
 * each owned effect. choreographyOwnedEffects_ carries ownership from one update to the next, so
 * an update depends on the one before it as well as on the time.
 */
#include "triggers/ChoreographyEngine.h"

#include "render/EffectManager.h"
#include "triggers/OverlayFields.h"

#include <algorithm>
#include <cmath>

namespace {

// Parameter writes smaller than this are skipped, so steady curves notify nobody.
constexpr float writeThreshold = 0.001f;
// The shortest duration an impact event's progress runs over.
constexpr double minimumImpactDuration = 0.001;

// Compares with the value the binding reports now, not the last one written here, so a change made
// elsewhere is overwritten at the next update. With 0.5 current, 0.5005 is dropped and 0.502 is
// written.
void writeIfChanged(const ParameterBinding& binding, float value) {
    if (std::fabs(binding.get() - value) > writeThreshold)
        binding.set(value);
}

// The end is exclusive: an event at 2 s lasting 3 s covers 2.0 and 4.99 but not 5.0. Back-to-back
// events therefore do not overlap, and a zero duration covers no time.
bool covers(const ChoreographyEvent& event, double time) {
    return event.startTime <= time && time < event.startTime + event.duration;
}

} // namespace

ChoreographyEngine::ChoreographyEngine(QObject* parent) : QObject(parent) {}

EffectManager* ChoreographyEngine::effectManager() const {
    return effectManager_;
}

// For a 2 s event at 1.8 s the release starts at 1.6, so the intensity is 1 - 0.2 / 0.4 = 0.5 and
// the phase 0.9. A 0.2 s event is in release from 0 and has only fallen to 0.5 when it ends. The
// floor on the divisor keeps a zero duration from dividing by zero.
ChoreographyEngine::ImpactLevel ChoreographyEngine::impactLevel(double elapsed, double duration) {
    const double progress = elapsed / std::max(duration, minimumImpactDuration);
    const double releaseStart = std::max(duration - impactReleaseTime, 0.0);
    const double intensity =
        elapsed < releaseStart ? 1.0
                               : 1.0 - std::min((elapsed - releaseStart) / impactReleaseTime, 1.0);
    return {static_cast<float>(intensity), static_cast<float>(std::min(progress, 1.0))};
}

void ChoreographyEngine::startChoreography(const std::optional<Choreography>& choreography,
                                           EffectManager& effectManager) {
    // Comes first so that the new snapshot holds the restored state, not values the previous run
    // wrote. Starting with no events therefore amounts to a stop.
    stopChoreography();
    if (!choreography || choreography->events.isEmpty())
        return;
    effectManager_ = &effectManager;
    choreography_ = choreography;
    preChoreographySnapshot_ = effectManager.captureSnapshot();
    choreographyOwnedEffects_.clear();
    preEventStates_.clear();
    // Last, so that a directly connected slot finds the events and the snapshot in place.
    setIsActive(true);
}

void ChoreographyEngine::updateChoreography(double time) {
    EffectManager* const manager = effectManager_;
    if (!isActive_ || !choreography_ || !manager)
        return;
    manager->setIsBatchUpdating(true);
    QSet<QString> activeIDs;
    MidiEffectOverlay overlay;
    for (const ChoreographyEvent& event : std::as_const(choreography_->events)) {
        if (!covers(event, time))
            continue;
        // Impact effects are published as automated too, though they never become owned.
        activeIDs.insert(event.effectID);
        const double elapsed = time - event.startTime;
        if (OverlayFields::isImpactEffect(event.effectID)) {
            // The overlay's on request makes the renderer treat the effect as on; its own
            // switch and parameters stay untouched, curves included.
            const ImpactLevel level = impactLevel(elapsed, event.duration);
            OverlayFields::applyImpact(overlay, event.effectID, level.intensity, level.phase);
        } else {
            // The state must be saved before the curves write, or handing back would restore curve
            // values. Overlapping events of one effect share a single takeover.
            takeOver(*manager, event.effectID);
            applyCurves(*manager, event, elapsed);
        }
    }
    manager->setChoreographyOverlay(overlay);
    // A separate set, because handBack removes entries from choreographyOwnedEffects_ while the
    // loop runs.
    const QSet<QString> released = choreographyOwnedEffects_ - activeIDs;
    for (const QString& effectID : released)
        handBack(*manager, effectID);
    manager->setIsBatchUpdating(false);
    if (automatedEffectIDs_ != activeIDs)
        setAutomatedEffectIDs(std::move(activeIDs));
}

void ChoreographyEngine::takeOver(EffectManager& manager, const QString& effectID) {
    if (choreographyOwnedEffects_.contains(effectID))
        return; // a performer who switched it off meanwhile keeps it off
    // An unknown effect is owned all the same, but there is nothing to save or switch on.
    choreographyOwnedEffects_.insert(effectID);
    if (auto state = manager.captureState(effectID)) {
        preEventStates_.insert(effectID, std::move(*state));
        const auto effect = manager.effectWithID(effectID);
        if (!effect->isOn())
            effect->setIsOn(true);
    }
}

void ChoreographyEngine::applyCurves(EffectManager& manager, const ChoreographyEvent& event,
                                     double elapsed) {
    // A curve without a cached binding is skipped; the event's other curves still apply.
    for (const ParameterCurve& curve : event.parameterCurves) {
        const float value = curve.value(elapsed, event.duration);
        const auto binding = manager.parameterCache().constFind(curve.id);
        if (binding != manager.parameterCache().cend())
            writeIfChanged(*binding, value);
    }
}

// Overwrites whatever was changed during the event. Without a saved state or an existing effect
// only the records are dropped. Clearing them makes the next event on this effect save its state
// afresh.
void ChoreographyEngine::handBack(EffectManager& manager, const QString& effectID) {
    const auto saved = preEventStates_.constFind(effectID);
    const auto effect = manager.effectWithID(effectID);
    if (saved != preEventStates_.cend() && effect) {
        if (effect->isOn() != saved->isOn)
            effect->setIsOn(saved->isOn);
        for (auto value = saved->parameterValues.cbegin(); value != saved->parameterValues.cend();
             ++value) {
            const auto binding = manager.parameterCache().constFind(value.key());
            if (binding != manager.parameterCache().cend())
                writeIfChanged(*binding, value.value());
        }
    }
    choreographyOwnedEffects_.remove(effectID);
    preEventStates_.remove(effectID);
}

void ChoreographyEngine::stopChoreography() {
    if (!isActive_)
        return;
    if (EffectManager* const manager = effectManager_) {
        if (preChoreographySnapshot_)
            manager->restoreSnapshot(*preChoreographySnapshot_);
        manager->setChoreographyOverlay(MidiEffectOverlay::zero());
    }
    // The flag falls before the signal goes out, so a slot that calls stopChoreography again
    // returns at the guard.
    setIsActive(false);
    choreography_.reset();
    preChoreographySnapshot_.reset();
    choreographyOwnedEffects_.clear();
    preEventStates_.clear();
    setAutomatedEffectIDs({});
    effectManager_ = nullptr;
}

void ChoreographyEngine::setIsActive(bool isActive) {
    isActive_ = isActive;
    Q_EMIT isActiveChanged();
}

void ChoreographyEngine::setAutomatedEffectIDs(QSet<QString> effectIDs) {
    automatedEffectIDs_ = std::move(effectIDs);
    Q_EMIT automatedEffectIDsChanged();
}
