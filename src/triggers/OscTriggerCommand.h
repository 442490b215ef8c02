#pragma once

#include "triggers/OscArgument.h"

#include <QString>

#include <optional>
#include <vector>

// What one OSC message under the address prefix asks for: "<prefix>/trigger" (note in argument
// 1, velocity in argument 2) and "<prefix>/trigger/<note>" (velocity in argument 1) trigger a
// note, "<prefix>/stop" stops. A note outside 0…127 triggers nothing; a missing velocity is
// full, one outside 0…127 is clamped. Plain rules, any thread.
struct OscTriggerCommand {
    enum class Kind { trigger, stop };
    Kind kind = Kind::trigger;
    int note = 0;
    int velocity = 0;

    // None for every other message. The prefix is plain text, not a path component.
    static std::optional<OscTriggerCommand> read(QStringView prefix, const QString& address,
                                                 const std::vector<OscArgument>& arguments);
};
