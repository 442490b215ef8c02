/*
 * Decides what a received message asks for by cutting the prefix off its address and comparing the
 * rest with three fixed forms. Both trigger forms, whether the note comes from an argument or from
 * the address, end in triggerCommand, so the note range and the velocity rules are the same for
 * both. Nothing is kept between calls.
 */
#include "triggers/OscTriggerCommand.h"

#include <algorithm>

namespace {

constexpr int highestOscNote = 127;
constexpr int fullVelocity = 127;

// The note of "<prefix>/trigger/<digits>": an optional sign and decimal digits, nothing else.
std::optional<std::int64_t> parseNoteDigits(QStringView digits) {
    const bool isNegative = digits.startsWith(u'-');
    if (isNegative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    // For "1000" the value goes 1, 10, 100, 128, and 128 is then refused as a note. With a minus
    // sign, "-5" gives -5 and is refused too, while "-0" is note 0.
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        // Past the note range the exact value no longer matters: stop growing before overflow.
        value = std::min<std::int64_t>(value * 10 + (digit.unicode() - u'0'), highestOscNote + 1);
    }
    return isNegative ? -value : value;
}

std::optional<OscTriggerCommand> triggerCommand(std::optional<std::int64_t> note,
                                                const OscArgument* velocity) {
    if (!note || *note < 0 || *note > highestOscNote)
        return std::nullopt;
    // A velocity argument without an integer value counts as a missing one. Of those with a value,
    // 200 becomes 127 and -3 becomes 0, which is still a trigger.
    const std::optional<std::int64_t> velocityValue =
        velocity ? velocity->intValue() : std::nullopt;
    const int clampedVelocity = velocityValue
                                    ? int(std::clamp<std::int64_t>(*velocityValue, 0, fullVelocity))
                                    : fullVelocity;
    return OscTriggerCommand{OscTriggerCommand::Kind::trigger, int(*note), clampedVelocity};
}

} // namespace

std::optional<OscTriggerCommand>
OscTriggerCommand::read(QStringView prefix, const QString& address,
                        const std::vector<OscArgument>& arguments) {
    if (!address.startsWith(prefix))
        return std::nullopt;
    // The prefix may end in the middle of a path component, but the rest must then match exactly:
    // "/ab/trigger" under the prefix "/a" leaves "b/trigger" and is ignored.
    const QStringView rest = QStringView(address).mid(prefix.size());
    if (rest == u"/trigger") {
        if (arguments.empty())
            return std::nullopt;
        return triggerCommand(arguments[0].intValue(),
                              arguments.size() > 1 ? &arguments[1] : nullptr);
    }
    if (rest == u"/stop")
        return OscTriggerCommand{Kind::stop, 0, 0};
    // The 9 is the length of "/trigger/", so "/trigger/60" leaves "60".
    if (rest.startsWith(u"/trigger/"))
        return triggerCommand(parseNoteDigits(rest.mid(9)),
                              arguments.empty() ? nullptr : &arguments[0]);
    return std::nullopt;
}
