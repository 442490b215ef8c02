/*
 * Translates effect and parameter IDs into slots of an overlay record and writes requests there.
 * The catalogue's rows are walked once, on first use, into an index of hashes that is never
 * changed afterwards; the functions look an ID up in it and leave the overlay alone when it is
 * absent or of the wrong kind. The overlay belongs to the caller, and how requests combine depends
 * on the function: the strongest impact wins, flags are simply set and amounts add up.
 */
#include "triggers/OverlayFields.h"

#include <QHash>

#include <algorithm>

namespace {

using EffectCatalogue::Source;

// The overlay slots of one effect's on request, impact intensity and impact phase.
struct EffectSlots {
    // The kind tells which slots are meaningful. A slot the effect has no field for stays 0, which
    // is also a valid index, so the kind must be checked before the intensity or phase slot is
    // used.
    EffectCatalogue::Kind kind;
    std::size_t isOn;
    std::size_t intensity;
    std::size_t phase;
};

// Where the engines write, by effect ID and by the parameter ID of an amount; read from the
// catalogue once.
struct SlotIndex {
    QHash<QString, EffectSlots> byEffect;
    QHash<QString, std::size_t> amountByParameter;
    QSet<QString> impactEffectIDs;

    SlotIndex() {
        for (const EffectCatalogue::EffectRow& row : EffectCatalogue::rows) {
            // An effect without uniforms has nowhere to write, so it is left out of the index and
            // of the impact effect IDs.
            if (row.uniforms.empty())
                continue;
            EffectSlots slots{row.kind, 0, 0, 0};
            for (const EffectCatalogue::UniformField& field : row.uniforms) {
                const std::size_t slot = EffectCatalogue::overlaySlot(field.name);
                switch (field.source) {
                case Source::onSwitch:
                    slots.isOn = slot;
                    break;
                case Source::amount:
                    // Amounts are keyed by parameter rather than by effect, since addAmount is
                    // given only a parameter ID.
                    amountByParameter.insert(
                        QString::fromLatin1(row.parameters[field.parameter].id), slot);
                    break;
                case Source::impactIntensity:
                    slots.intensity = slot;
                    break;
                case Source::impactPhase:
                    slots.phase = slot;
                    break;
                case Source::value:
                    break;
                }
            }
            const QString effectID = QString::fromLatin1(row.id);
            byEffect.insert(effectID, slots);
            if (row.kind == EffectCatalogue::Kind::impact)
                impactEffectIDs.insert(effectID);
        }
    }
};

const SlotIndex& slotIndex() {
    // Built at the first call; the language makes concurrent first calls wait until it is
    // complete.
    static const SlotIndex index;
    return index;
}

} // namespace

namespace OverlayFields {

const QSet<QString>& impactEffectIDs() {
    return slotIndex().impactEffectIDs;
}

bool isImpactEffect(const QString& effectID) {
    return impactEffectIDs().contains(effectID);
}

void applyImpact(MidiEffectOverlay& overlay, const QString& effectID, float intensity,
                 float phase) {
    const auto slots = slotIndex().byEffect.constFind(effectID);
    // The comparison is negated rather than written as <=, so that a NaN intensity is turned away
    // as well. With 0.4 in the overlay, 0.7 replaces it together with its phase, and a later 0.5
    // changes nothing.
    if (slots == slotIndex().byEffect.cend() || slots->kind != EffectCatalogue::Kind::impact ||
        !(intensity > overlay[slots->intensity]))
        return;
    overlay[slots->isOn] = 1.0f;
    overlay[slots->intensity] = intensity;
    overlay[slots->phase] = phase;
}

void setEffectFlag(MidiEffectOverlay& overlay, const QString& effectID) {
    const auto slots = slotIndex().byEffect.constFind(effectID);
    // An impact effect is ignored here: switching it on alone would leave it without an intensity
    // and phase of its own.
    if (slots != slotIndex().byEffect.cend() && slots->kind == EffectCatalogue::Kind::basic)
        overlay[slots->isOn] = 1.0f;
}

void addAmount(MidiEffectOverlay& overlay, const QString& parameterID, float amount) {
    const auto slot = slotIndex().amountByParameter.constFind(parameterID);
    // Amounts of 0.7 and 0.5 give 1, not 1.2. There is no lower limit.
    if (slot != slotIndex().amountByParameter.cend())
        overlay[*slot] = std::min(overlay[*slot] + amount, 1.0f);
}

} // namespace OverlayFields
