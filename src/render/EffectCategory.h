#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The six groups of the built-in effects, each with its effects in display order and a colour.
// The song editor groups and colours its tracks by them, the effect rack its rows, the audio
// panel its effect list. All lookups compare whole texts exactly, case included.
class EffectCategory {
public:
    enum Case { color, distortion, style, temporal, impact, overlay };

    constexpr EffectCategory(Case value) : value_(value) {}

    // Every category, in case order.
    static const QList<EffectCategory>& allCases();
    // The category whose raw value ("COLOR", "DISTORTION", …) is the text; none otherwise.
    static std::optional<EffectCategory> fromRawValue(const QString& rawValue);

    // The raw value, also the category's title in menus and headers.
    QString rawValue() const;
    const QStringList& effectIDs() const;
    QColor displayColor() const;

    // The display name of an effect ID ("colorWash" → "Color Wash"); other texts unchanged.
    static QString displayName(const QString& effectID);
    // The first category, in case order, that lists the effect ID; style when none does.
    static EffectCategory category(const QString& effectID);
    // The six lists joined in case order (not the effect manager's fixed effect order).
    static const QStringList& allEffectIDs();

    constexpr Case value() const { return value_; }
    constexpr bool operator==(const EffectCategory&) const = default;

private:
    Case value_;
};
