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
    std::array<E, N> cases() const {
        std::array<E, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = entries_[i].first;
        return all;
    }

private:
    std::array<std::pair<E, const char*>, N> entries_;
};
