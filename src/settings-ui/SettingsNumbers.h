#pragma once

#include <QString>

#include <optional>

// How the settings window's number fields and value labels read and write their numbers.
class SettingsNumbers {
public:
    // A port typed in the field: digits only (the locale's group separators allowed) within
    // 0…65535; none leaves the port as it is.
    static std::optional<quint16> portFromText(const QString& text);
    // A duration in milliseconds in the locale's number format, never below 0; none leaves the
    // duration as it is.
    static std::optional<double> durationFromText(const QString& text);
    // The field's text for a number, in the locale's format without group separators.
    static QString numberText(double value);
    // The volume as whole percent, cut, not rounded ("57%").
    static QString volumeText(double volume);
    // The video delay as whole milliseconds, cut ("120 ms").
    static QString videoDelayText(double seconds);
};
