#pragma once

// A note-on with a non-zero velocity, as read from a MIDI packet.
struct MidiNoteOn {
    int channel = 1;  // 1 to 16
    int note = 0;     // 0 to 127
    int velocity = 1; // 1 to 127

    bool operator==(const MidiNoteOn&) const = default;
};
