#pragma once

#include "render/MidiEffectOverlay.h"

#include <QSet>
#include <QString>

// Where the MIDI effect engine and the choreography engine write into an overlay record, found
// by effect ID or parameter ID through the effect catalogue. IDs without a slot change nothing.
namespace OverlayFields {

// The impact effects, driven through an intensity and a phase: "subdrop" … "smear".
const QSet<QString>& impactEffectIDs();
bool isImpactEffect(const QString& effectID);

// The strongest request wins: when the intensity is strictly greater than the one the overlay
// holds for the impact effect, sets its on request to 1 and its intensity and phase to these.
// So on a tie the request made first stays, and an intensity of 0 switches nothing on.
void applyImpact(MidiEffectOverlay& overlay, const QString& effectID, float intensity, float phase);

// Sets the on request of a basic effect (the catalogue's `basic` rows; film grain's request is
// the slot of `grainIsOn`).
void setEffectFlag(MidiEffectOverlay& overlay, const QString& effectID);

// Adds to the amount that the parameter feeds (the catalogue's amount fields, such as
// "invert.intensity" or "grain.intensity"), capping the sum at 1.
void addAmount(MidiEffectOverlay& overlay, const QString& parameterID, float amount);

} // namespace OverlayFields
