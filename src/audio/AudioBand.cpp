/*
 * Converts a band to its text and back through one table, so both directions use the same pairs.
 */
#include "audio/AudioBand.h"

#include "platform/RawValueTable.h"

namespace {

// The header's EnumRawValues<AudioBand> lists these pairs too, so adding or renaming a band means
// changing both.
constexpr RawValueTable<AudioBand, 4> rawValues({{
    {AudioBand::bass, "Bass"},
    {AudioBand::mid, "Mid"},
    {AudioBand::high, "High"},
    {AudioBand::rms, "RMS"},
}});

} // namespace

QString rawValue(AudioBand band) {
    return rawValues.rawValue(band);
}

std::optional<AudioBand> audioBandFromRawValue(QStringView text) {
    return rawValues.fromRawValue(text);
}
