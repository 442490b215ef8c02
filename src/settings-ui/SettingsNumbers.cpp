/*
 * Converts between the settings' numbers and their texts, with fields read and written in the
 * user's locale. Unreadable input gives no value, which callers take as leaving the setting alone.
 */
#include "settings-ui/SettingsNumbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QLocale fieldLocale() {
    QLocale locale;
    // Keeps a port as "9000" where the locale would write "9,000".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

std::optional<quint16> SettingsNumbers::portFromText(const QString& text) {
    bool isNumber = false;
    const qlonglong port = QLocale().toLongLong(text.trimmed(), &isNumber);
    // Checked before narrowing: 70000 cast to quint16 would wrap round to 4464.
    if (!isNumber || port < 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

std::optional<double> SettingsNumbers::durationFromText(const QString& text) {
    bool isNumber = false;
    const double milliseconds = QLocale().toDouble(text.trimmed(), &isNumber);
    // The locale's parser also accepts "inf" and "nan", which are no durations.
    if (!isNumber || !std::isfinite(milliseconds))
        return std::nullopt;
    return std::max(milliseconds, 0.0);
}

QString SettingsNumbers::numberText(double value) {
    // Fifteen significant digits without trailing zeros: 500.0 reads "500" and 12.5 stays "12.5".
    return fieldLocale().toString(value, 'g', 15);
}

QString SettingsNumbers::volumeText(double volume) {
    return QStringLiteral("%1%").arg(int(volume * 100));
}

QString SettingsNumbers::videoDelayText(double seconds) {
    return QStringLiteral("%1 ms").arg(int(seconds * 1000));
}
