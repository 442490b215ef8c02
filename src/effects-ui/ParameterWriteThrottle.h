#pragma once

#include "render/ParameterBinding.h"

class Clock;

// The write side of one parameter slider. While the performer drags, the slider shows every
// movement at once but the effect receives at most one value per 0.05 s of the clock, and the
// value at release is always written; a change not made by dragging is written at once.
class ParameterWriteThrottle {
public:
    static constexpr double minimumWriteInterval = 0.05;

    ParameterWriteThrottle(ParameterBinding binding, const Clock& clock);

    // The value the slider shows: the dragged value during a drag, else the parameter's own.
    float shownValue() const;
    bool isDragging() const { return isDragging_; }

    void beginDrag();
    void write(float value);
    void endDrag();

private:
    ParameterBinding binding_;
    const Clock& clock_;
    float localValue_ = 0;
    bool isDragging_ = false;
    double lastUpdateTime_ = 0;
};
