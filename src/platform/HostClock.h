#pragma once

// The host clock: seconds on a steady clock that never jumps, shared by every component
// (display link times, effect envelopes, stopwatches, media clocks).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class HostClock final : public Clock {
public:
    double now() const override { return seconds(); }

    static double seconds();
    // The one instance, for components that take a Clock.
    static const HostClock& shared();
};
