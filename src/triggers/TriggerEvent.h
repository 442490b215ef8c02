#pragma once

#include "triggers/TriggerSourceKind.h"

// One input that can start, stop or fire something: a MIDI note-on or an OSC trigger message.
struct TriggerEvent {
    int note = 0;     // MIDI: the message's note; OSC: 0 to 127
    int velocity = 0; // MIDI: never 0; OSC: 0 to 127
    int channel = 0;  // MIDI: 1 to 16; OSC: the OSC source's configured channel
    TriggerSourceKind source = TriggerSourceKind::midi;
    // When the input came in, in host-clock seconds (HostClock): read on the MIDI input thread as
    // its packet arrived, or as the OSC datagram was read. Latency is measured from here.
    double arrivalTime = 0;

    // Two events are the same trigger when they say the same; when each arrived is not compared.
    bool operator==(const TriggerEvent& other) const {
        return note == other.note && velocity == other.velocity && channel == other.channel &&
               source == other.source;
    }
};
