#pragma once

#include "triggers/TriggerEventPublisher.h"

#include <QString>

// An input channel that publishes trigger events (MIDI notes, OSC messages). Subscribers receive
// every event sent after they subscribed, on the main thread.
class TriggerSource {
public:
    virtual ~TriggerSource() = default;

    // "MIDI", "OSC".
    virtual QString sourceName() const = 0;
    virtual TriggerEventPublisher& eventPublisher() = 0;
};
