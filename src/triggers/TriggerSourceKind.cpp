/*
 * Turns a kind into its text and back; the way back compares against rawValue(), so the texts are
 * written in one place only.
 */
#include "triggers/TriggerSourceKind.h"

#include <array>

namespace {

// A kind missing here would still have a raw value but could not be read back from it.
constexpr std::array kinds = {TriggerSourceKind::midi, TriggerSourceKind::osc,
                              TriggerSourceKind::keyboard};

} // namespace

QString rawValue(TriggerSourceKind kind) {
    switch (kind) {
    case TriggerSourceKind::midi:
        return QStringLiteral("midi");
    case TriggerSourceKind::osc:
        return QStringLiteral("osc");
    case TriggerSourceKind::keyboard:
        return QStringLiteral("keyboard");
    }
    return {};
}

std::optional<TriggerSourceKind> triggerSourceKindFromRawValue(const QString& text) {
    for (const TriggerSourceKind kind : kinds)
        if (rawValue(kind) == text)
            return kind;
    return std::nullopt;
}
