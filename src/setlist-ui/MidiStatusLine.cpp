/*
 * Armed learning hides the log; otherwise a log containing "Note ON" lights the line.
 */
#include "setlist-ui/MidiStatusLine.h"

MidiStatusLine MidiStatusLine::of(bool isMidiLearnArmed, const QString& lastLog) {
    if (isMidiLearnArmed)
        return {learnWaiting, true};
    return {lastLog, lastLog.contains(QLatin1String("Note ON"))};
}
