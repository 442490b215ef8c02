#pragma once

#include "triggers/OscArgument.h"

#include <QString>

#include <vector>

// An OSC message as received: its address (not matched against patterns) and its arguments.
struct OscMessage {
    QString address;
    std::vector<OscArgument> arguments;

    bool operator==(const OscMessage&) const = default;
};
