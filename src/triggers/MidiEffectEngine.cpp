/*
 * Turns notes into running effects and renders their combined levels into an overlay. handleNoteOn
 * looks up the mapping and preset, then either releases a held toggle or calls fire, which adds an
 * entry to activeEffects_ and ticks at once. With a manager set, each tick rebuilds the overlay
 * from that list alone, drops expired entries and publishes the ID sets, so no level accumulates
 * from tick to tick. Firing starts the timer, and a tick that leaves the list empty stops it. Ages
 * come from the one injected clock.
 */
#include "triggers/MidiEffectEngine.h"

#include "platform/HostClock.h"
#include "platform/Log.h"
#include "render/EffectManager.h"
#include "triggers/OverlayFields.h"

#include <QStringList>

#include <algorithm>

namespace {

// The note's velocity as a level multiplier, 0 … 1; out-of-range velocities are clamped.
float velocityScale(int velocity) {
    // The cast comes before the division, which would otherwise be an integer one: velocity 64
    // gives 64 / 127, about 0.504, instead of 0.
    const float scale = static_cast<float>(velocity) / MidiEffectEngine::velocityDivisor;
    return std::clamp(scale, 0.0f, 1.0f);
}

QString layerList(const MidiEffectPreset& preset) {
    QStringList effectIDs;
    for (const MidiEffectLayer& layer : preset.effectLayers)
        effectIDs.append(layer.effectID);
    return effectIDs.join(QStringLiteral(", "));
}

// Velocity 64 at scale 0.504 reads "vel 64 → 50%"; a fixed mapping shows neither number.
QString velocityText(const MidiEffectMapping& mapping, int velocity, float scale) {
    if (mapping.velocityMode == MidiEffectVelocityMode::fixed)
        return QStringLiteral("fixed 100%");
    return QStringLiteral("vel %1 → %2%").arg(velocity).arg(QString::asprintf("%.0f", scale * 100));
}

} // namespace

MidiEffectEngine::MidiEffectEngine(UserDefaults& store, const Clock& clock, EventLogSink& eventLog,
                                   EffectManager* effectManager, QObject* parent)
    : MidiEffectPresetStore(store, eventLog, parent), clock_(clock), effectManager_(effectManager) {
    tickTimer_.setTimerType(Qt::PreciseTimer);
    tickTimer_.setInterval(tickPeriod);
    connect(&tickTimer_, &QTimer::timeout, this, &MidiEffectEngine::tick);
    // Deletion happens in the base class. Running effects hold their own copy of the preset, so
    // they can still fade after it has gone.
    connect(this, &MidiEffectPresetStore::presetDeleted, this,
            &MidiEffectEngine::releaseEffectsOfPreset);
}

MidiEffectEngine::~MidiEffectEngine() = default;

EffectManager* MidiEffectEngine::effectManager() const {
    return effectManager_;
}

void MidiEffectEngine::setEffectManager(EffectManager* effectManager) {
    effectManager_ = effectManager;
}

bool MidiEffectEngine::handleNoteOn(int note, int velocity) {
    const MidiEffectMapping* const mapping = mappingForNote(note);
    if (!mapping)
        return false;
    // This pointer and the mapping's point into the store's lists, so neither may be used after
    // its list is replaced. fire copies the preset before its tick emits signals.
    const MidiEffectPreset* const preset = presetWithID(mapping->presetID);
    if (!preset || !effectManager_)
        return false;
    // Entries already releasing are passed over, so a note that arrives during the fade fires a
    // new instance beside the old one. The velocity of a releasing note has no influence, and the
    // release shows from the next tick on.
    if (preset->mode == MidiEffectTriggerMode::toggle) {
        const auto held = std::find_if(
            activeEffects_.begin(), activeEffects_.end(), [preset](const ActiveMidiEffect& effect) {
                return effect.presetID == preset->id && !effect.isReleasing;
            });
        if (held != activeEffects_.end()) {
            held->release(clock_.now() - held->startTime);
            qCInfo(Log::effects()).noquote()
                << QStringLiteral("[MidiEffect] Toggle release: \"%1\" (note %2, layers: %3)")
                       .arg(preset->name)
                       .arg(note)
                       .arg(layerList(*preset));
            return true;
        }
    }
    const float scale =
        mapping->velocityMode == MidiEffectVelocityMode::dynamic ? velocityScale(velocity) : 1.0f;
    qCInfo(Log::effects()).noquote()
        << QStringLiteral("[MidiEffect] Fire: \"%1\" (note %2, %3, %4, layers: %5)")
               .arg(preset->name)
               .arg(note)
               .arg(rawValue(preset->mode), velocityText(*mapping, velocity, scale),
                    layerList(*preset));
    fire(*preset, scale);
    return true;
}

// Does not look for a held toggle, so a toggle preset fired twice here runs twice. It does not
// require an effect manager either; without one the effect still joins the list.
void MidiEffectEngine::firePreset(const MidiEffectPreset& preset, int velocity) {
    fire(preset, velocityScale(velocity));
}

void MidiEffectEngine::fire(const MidiEffectPreset& preset, float velocityScale) {
    ActiveMidiEffect effect;
    effect.presetID = preset.id;
    effect.preset = preset;
    effect.velocityScale = velocityScale;
    effect.startTime = clock_.now();
    // Room is made before appending, so the list stays within the limit. The oldest entry goes at
    // once, without its release.
    if (activeEffects_.size() >= maximumActiveEffects)
        activeEffects_.removeFirst();
    activeEffects_.append(std::move(effect));
    // At once, so that the next drawn frame shows the effect.
    tick();
    startTickTimer();
}

// Reaches every running instance of the preset, not just the first. Those already past the start
// of their release keep the fade they are in.
void MidiEffectEngine::releaseEffectsOfPreset(const QUuid& presetID) {
    const double now = clock_.now();
    for (ActiveMidiEffect& effect : activeEffects_) {
        const double elapsed = now - effect.startTime;
        if (effect.presetID == presetID && effect.isBeforeRelease(elapsed))
            effect.release(elapsed);
    }
}

void MidiEffectEngine::tick() {
    EffectManager* const manager = effectManager_;
    if (!manager) {
        // Running effects wait, ageing, until an effect manager is set.
        if (!activeEffectIDs_.isEmpty())
            setActiveEffectIDs({});
        return;
    }
    QSet<QString> effectIDs;
    QSet<QUuid> presetIDs;
    if (!activeEffects_.isEmpty()) {
        // One clock reading serves both the overlay and the expiry check, so both judge an effect
        // at the same age.
        const double now = clock_.now();
        // Built before expired entries are removed, so an ending effect is still counted in this
        // tick if others keep running.
        manager->setMidiOverlay(overlayAt(now, effectIDs, presetIDs));
        activeEffects_.removeIf([now](const ActiveMidiEffect& effect) {
            return effect.isExpired(now - effect.startTime);
        });
    }
    if (activeEffects_.isEmpty()) {
        // The effects that ended in this tick leave no trace.
        manager->setMidiOverlay(MidiEffectOverlay::zero());
        effectIDs.clear();
        presetIDs.clear();
        // Asks the manager itself: activeEffectIDs_ may already be empty, as after a tick without
        // a manager, and the comparison below would then leave the manager's set in place.
        if (!manager->midiActiveEffectIDs().isEmpty())
            manager->setMidiActiveEffectIDs({});
    }
    // Compared first, so that a steady set of effects does not emit a signal 30 times a second.
    if (activeEffectIDs_ != effectIDs) {
        manager->setMidiActiveEffectIDs(effectIDs);
        setActiveEffectIDs(std::move(effectIDs));
    }
    if (activePresetIDs_ != presetIDs)
        setActivePresetIDs(std::move(presetIDs));
    stopTickTimerIfIdle();
}

MidiEffectOverlay MidiEffectEngine::overlayAt(double now, QSet<QString>& effectIDs,
                                              QSet<QUuid>& presetIDs) const {
    MidiEffectOverlay overlay;
    for (const ActiveMidiEffect& effect : activeEffects_) {
        const double elapsed = now - effect.startTime;
        // One intensity and phase serve all layers of the preset, so they rise and fall together.
        // At intensity 0.5 a layer value of 0.8 is passed on as 0.4.
        const float intensity = effect.intensity(elapsed);
        const float phase = effect.phase(elapsed);
        presetIDs.insert(effect.presetID);
        for (const MidiEffectLayer& layer : effect.preset.effectLayers) {
            effectIDs.insert(layer.effectID);
            if (OverlayFields::isImpactEffect(layer.effectID)) {
                // Impact effects follow the envelope alone, not the layer's values.
                OverlayFields::applyImpact(overlay, layer.effectID, intensity, phase);
                continue;
            }
            // Switched on whatever the level, also at 0.
            OverlayFields::setEffectFlag(overlay, layer.effectID);
            for (auto value = layer.parameterValues.cbegin(); value != layer.parameterValues.cend();
                 ++value)
                OverlayFields::addAmount(overlay, value.key(), intensity * value.value());
        }
    }
    return overlay;
}

void MidiEffectEngine::startTickTimer() {
    // Starting an active QTimer restarts its interval, so without this check rapid notes would
    // keep pushing the next timeout back.
    if (!tickTimer_.isActive())
        tickTimer_.start();
}

void MidiEffectEngine::stopTickTimerIfIdle() {
    if (activeEffects_.isEmpty())
        tickTimer_.stop();
}

void MidiEffectEngine::setActiveEffectIDs(QSet<QString> effectIDs) {
    activeEffectIDs_ = std::move(effectIDs);
    Q_EMIT activeEffectIDsChanged();
}

void MidiEffectEngine::setActivePresetIDs(QSet<QUuid> presetIDs) {
    activePresetIDs_ = std::move(presetIDs);
    Q_EMIT activePresetIDsChanged();
}
