/*
 * Keeps item time as an anchor pair and a rate, read and changed together under one lock.
 */
#include "platform/media/MediaClock.h"

double MediaClock::time(double hostTime) const {
    std::lock_guard lock(mutex_);
    return anchorTime_ + (hostTime - anchorHostTime_) * rate_;
}

double MediaClock::rate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

void MediaClock::setRate(double rate, double hostTime) {
    std::lock_guard lock(mutex_);
    // Moves the anchor first, at the old rate: from 10 at rate 1, 4 s later gives 14, so time does
    // not jump.
    anchorTime_ += (hostTime - anchorHostTime_) * rate_;
    anchorHostTime_ = hostTime;
    rate_ = rate;
}

void MediaClock::setTime(double itemTime, double hostTime) {
    std::lock_guard lock(mutex_);
    anchorTime_ = itemTime;
    anchorHostTime_ = hostTime;
}

void MediaClock::stopAt(double itemTime) {
    std::lock_guard lock(mutex_);
    anchorTime_ = itemTime;
    // The old host anchor has no effect at rate 0.
    rate_ = 0;
}
