#pragma once

#include <QHash>
#include <QList>
#include <QString>

// A MIDI source found by the last scan.
struct MidiSourceInfo {
    int id = 0;   // the source's index in the scan, from 0
    QString name; // its name, or "Unknown Device" when it has none

    bool operator==(const MidiSourceInfo&) const = default;
};

inline size_t qHash(const MidiSourceInfo& source, size_t seed = 0) {
    return qHashMulti(seed, source.id, source.name);
}
