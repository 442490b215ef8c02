#pragma once

#include <QString>

// The status line above Quick Add's fields: MIDI learn waiting for its note, or the MIDI input's
// latest note, lit while it tells of a note.
struct MidiStatusLine {
    static inline const QString learnWaiting = QStringLiteral("MIDI Learn: waiting for note…");

    QString text;
    bool isActive = false;

    static MidiStatusLine of(bool isMidiLearnArmed, const QString& lastLog);
};
