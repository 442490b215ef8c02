/*
 * Limits how often a drag writes to its parameter: the newest value is kept locally and passed on
 * only when enough time has gone by, while writes outside a drag go straight through.
 */
#include "effects-ui/ParameterWriteThrottle.h"

#include "platform/HostClock.h"

#include <utility>

ParameterWriteThrottle::ParameterWriteThrottle(ParameterBinding binding, const Clock& clock)
    : binding_(std::move(binding)), clock_(clock) {}

float ParameterWriteThrottle::shownValue() const {
    return isDragging_ ? localValue_ : binding_.get();
}

void ParameterWriteThrottle::beginDrag() {
    isDragging_ = true;
    localValue_ = binding_.get();
    // Counting from here holds back writes at the very start of the drag.
    lastUpdateTime_ = clock_.now();
}

void ParameterWriteThrottle::write(float value) {
    localValue_ = value;
    if (!isDragging_) {
        binding_.set(value);
        return;
    }
    const double now = clock_.now();
    if (now - lastUpdateTime_ >= minimumWriteInterval) {
        binding_.set(value);
        lastUpdateTime_ = now;
    }
}

void ParameterWriteThrottle::endDrag() {
    isDragging_ = false;
    // Writes the last value even if write() held it back.
    binding_.set(localValue_);
}
