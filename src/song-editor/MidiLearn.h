#pragma once

#include <QVariantMap>

#include <optional>

// The MIDI tab's learn of a note: a Learn button arms it for the trigger or the stop note, and
// the next note received goes to that field. Pressing the armed button again disarms; pressing
// the other moves the learn there. It has no time-out. It only listens: the note also takes its
// ordinary road to the trigger router.
class MidiLearn {
public:
    enum class Target { trigger, stop };

    struct LearnedNote {
        Target target;
        int note;
        bool operator==(const LearnedNote&) const = default;
    };

    bool isArmed() const { return isArmed_; }
    Target target() const { return target_; }
    bool isArmedFor(Target target) const { return isArmed_ && target_ == target; }

    void toggle(Target target);
    // The user information of one received note. While armed, an integer "note" from 0 to 127
    // is learned and disarms; anything else (and every note while disarmed) changes nothing.
    std::optional<LearnedNote> take(const QVariantMap& userInfo);

private:
    bool isArmed_ = false;
    Target target_ = Target::trigger;
};
