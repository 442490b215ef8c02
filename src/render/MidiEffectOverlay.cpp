/*
 * The shared record is made once, on the first call.
 */
#include "render/MidiEffectOverlay.h"

const MidiEffectOverlay& MidiEffectOverlay::zero() {
    static const MidiEffectOverlay overlay;
    return overlay;
}
