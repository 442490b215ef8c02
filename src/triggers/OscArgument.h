#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// One argument of an OSC message, of a kept type: 32-bit integer, 32-bit float, text or bytes.
// (The tags T, F and N arrive as the integers 1, 0 and 0.)
class OscArgument {
public:
    using Value = std::variant<std::int32_t, float, QString, QByteArray>;

    static OscArgument int32(std::int32_t value) { return OscArgument(value); }
    static OscArgument float32(float value) { return OscArgument(value); }
    static OscArgument string(QString value) { return OscArgument(std::move(value)); }
    static OscArgument blob(QByteArray value) { return OscArgument(std::move(value)); }

    const Value& value() const { return value_; }

    // The argument as a whole number: an integer as it is; a float truncated toward zero when it
    // is finite and its truncation fits in 64 bits; none for a string or a blob.
    std::optional<std::int64_t> intValue() const;

    bool operator==(const OscArgument&) const = default;

private:
    // Each kind is built in place.
    template <typename T>
    explicit OscArgument(T value) : value_(std::in_place_type<T>, std::move(value)) {}

    Value value_;
};
