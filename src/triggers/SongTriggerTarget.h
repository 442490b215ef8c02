#pragma once

// What the trigger router asks of the video player model: stop notes and the song trigger.
// Both are called on the main thread.
class SongTriggerTarget {
public:
    virtual ~SongTriggerTarget() = default;

    // True when the note was taken as a stop: the global stop note, or the playing song's own
    // stop note.
    virtual bool handleStopNote(int note) = 0;
    // Plays the first song whose trigger note matches, or records that the note is not mapped.
    virtual void triggerNote(int note) = 0;
};
