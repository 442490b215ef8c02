/*
 * Packs a note into the notification's map and reads integers back from it, giving none for an
 * entry that is missing, of another type or out of range.
 */
#include "triggers/MidiNoteUserInfo.h"

#include <limits>

namespace MidiNoteUserInfo {

QVariantMap make(int note, int channel, int velocity) {
    return {{noteKey, note}, {channelKey, channel}, {velocityKey, velocity}};
}

std::optional<int> integerEntry(const QVariantMap& userInfo, const char* key) {
    const QVariant value = userInfo.value(QLatin1String(key));
    // The type is checked first because toLongLong() would also convert the text "60" or a
    // floating-point number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        break;
    default:
        return std::nullopt;
    }
    bool isInRange = false;
    const qlonglong number = value.toLongLong(&isInRange);
    // A 64-bit entry such as 3000000000 converts but exceeds int, so it gives none instead of a
    // wrapped number.
    if (!isInRange || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace MidiNoteUserInfo
