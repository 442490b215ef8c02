/*
 * Reads an argument as a 64-bit whole number by asking the variant for each numeric type in turn;
 * text and bytes fall through to none.
 */
#include "triggers/OscArgument.h"

#include <cmath>

std::optional<std::int64_t> OscArgument::intValue() const {
    if (const auto* integer = std::get_if<std::int32_t>(&value_))
        return *integer;
    if (const auto* number = std::get_if<float>(&value_)) {
        // NaN would pass both range comparisons below, as each is false for it, and reach the
        // cast.
        if (!std::isfinite(*number))
            return std::nullopt;
        const double truncated = std::trunc(double(*number));
        // 2^63 is the first value past the range; -2^63 itself fits.
        if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
            return std::nullopt;
        return std::int64_t(truncated);
    }
    return std::nullopt;
}
