#pragma once

#include <QString>

// One choice of audio output. The entry with the empty `id` stands for the system's default
// output.
struct AudioOutputDevice {
    QString id;
    QString name;

    bool operator==(const AudioOutputDevice&) const = default;
};
