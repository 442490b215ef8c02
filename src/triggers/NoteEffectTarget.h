#pragma once

// What the trigger router asks of the MIDI effect engine. Called on the main thread.
class NoteEffectTarget {
public:
    virtual ~NoteEffectTarget() = default;

    // True when the note was consumed: a preset mapped to it fired, or a running toggle preset
    // was released.
    virtual bool handleNoteOn(int note, int velocity) = 0;
};
