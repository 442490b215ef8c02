#include "platform/JsonWriting.h"

#include "platform/EncodingError.h"

#include <charconv>
#include <cmath>

namespace {

void requireFinite(double value) {
    if (!std::isfinite(value))
        throw EncodingError(QStringLiteral("The number %1 cannot be written as JSON.").arg(value));
}

} // namespace

QJsonValue jsonDouble(double value) {
    requireFinite(value);
    return value;
}

QJsonValue jsonFloat(float value) {
    requireFinite(value);
    // The shortest text of the float, read back as a double: the JSON writer then prints that
    // double's own shortest text, which is the same digits.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

QJsonObject jsonFloatMap(const QMap<QString, float>& values) {
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), jsonFloat(it.value()));
    return object;
}
