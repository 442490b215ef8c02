/*
 * Keeps an armed flag and a target, and turns the first valid note received while armed into a
 * result for that target.
 */
#include "song-editor/MidiLearn.h"

#include "song-editor/MidiNoteRange.h"
#include "triggers/MidiNoteUserInfo.h"

void MidiLearn::toggle(Target target) {
    if (isArmedFor(target)) {
        isArmed_ = false;
        return;
    }
    isArmed_ = true;
    target_ = target;
}

std::optional<MidiLearn::LearnedNote> MidiLearn::take(const QVariantMap& userInfo) {
    if (!isArmed_)
        return std::nullopt;
    const std::optional<int> note =
        MidiNoteUserInfo::integerEntry(userInfo, MidiNoteUserInfo::noteKey);
    if (!note || !MidiNoteRange::contains(*note))
        return std::nullopt;
    // Disarming comes only after the checks, so a rejected note leaves the learn waiting.
    isArmed_ = false;
    return LearnedNote{target_, *note};
}
