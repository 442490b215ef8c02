#pragma once

#include <QString>

#include <optional>

// Which kind of input produced a trigger event. Stored and logged as its raw value.
enum class TriggerSourceKind { midi, osc, keyboard };

// "midi", "osc" or "keyboard".
QString rawValue(TriggerSourceKind kind);
// The kind whose raw value is exactly the text (case matters); none for any other text.
std::optional<TriggerSourceKind> triggerSourceKindFromRawValue(const QString& text);
