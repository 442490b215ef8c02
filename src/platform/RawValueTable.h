#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The texts ("raw values") that name the cases of an enumeration in stored documents and
// settings. Reading is exact: another case of letters, or any other text, names no case.
template <class E, std::size_t N> class RawValueTable {
public:
    constexpr explicit RawValueTable(std::array<std::pair<E, const char*>, N> entries)
        : entries_(entries) {}

    QString rawValue(E value) const {
        for (const auto& [entry, text] : entries_)
            if (entry == value)
                return QLatin1String(text);
        return {};
    }

    std::optional<E> fromRawValue(QStringView text) const {
        for (const auto& [entry, raw] : entries_)
            if (text == QLatin1String(raw))
                return entry;
        return std::nullopt;
    }

    // The cases in declaration order.
    constexpr std::array<E, N> cases() const {
        std::array<E, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = entries_[i].first;
        return all;
    }

private:
    std::array<std::pair<E, const char*>, N> entries_;
};

// Each enumeration with raw values specialises this next to its declaration with a
// `static constexpr RawValueTable<E, N> table`.
template <class E> struct EnumRawValues;

template <class E>
concept HasRawValues = requires {
    EnumRawValues<E>::table;
};

template <HasRawValues E> QString rawValue(E value) {
    return EnumRawValues<E>::table.rawValue(value);
}

// The case named by the text, or none.
template <HasRawValues E> std::optional<E> fromRawValue(QStringView text) {
    return EnumRawValues<E>::table.fromRawValue(text);
}
