#pragma once

#include "triggers/TriggerSourceKind.h"

// One input that can start, stop or fire something: a MIDI note-on or an OSC trigger message.
struct TriggerEvent {
    int note = 0;     // MIDI: the message's note; OSC: 0 to 127
    int velocity = 0; // MIDI: never 0; OSC: 0 to 127
    int channel = 0;  // MIDI: 1 to 16; OSC: the OSC source's configured channel
    TriggerSourceKind source = TriggerSourceKind::midi;

    bool operator==(const TriggerEvent&) const = default;
};
