#pragma once

#include <mutex>

// The clock of one player: item time as a linear function of host time. Running at a rate,
// item time = anchor time + (host time - anchor host time) * rate; at rate 0 it stands.
//
// Every operation is safe from any thread, allocates nothing and holds an internal lock only
// for a few arithmetic steps, so a MIDI or render thread never waits on the main thread here.
class MediaClock {
public:
    double time(double hostTime) const;
    double rate() const;
    // Changes the rate from the item time reached at hostTime.
    void setRate(double rate, double hostTime);
    // Moves the clock to an item time at hostTime, keeping the rate.
    void setTime(double itemTime, double hostTime);
    // Stops the clock at an item time.
    void stopAt(double itemTime);

private:
    mutable std::mutex mutex_;
    double anchorTime_ = 0;
    double anchorHostTime_ = 0;
    double rate_ = 0;
};
