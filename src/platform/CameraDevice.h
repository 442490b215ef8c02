#pragma once

#include <QString>

// A video camera of the system: its stable identifier and the name shown to the performer.
struct CameraDevice {
    QString id;
    QString name;

    bool operator==(const CameraDevice&) const = default;
};
