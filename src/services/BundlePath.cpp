/*
 * Judges a path by its text alone, without asking the disk: "videos/a.mp4" gives two components,
 * "../a.mp4" none. The clutter test reads the first and last component unchecked, so its list must
 * not be empty.
 */
#include "services/BundlePath.h"

std::optional<QStringList> BundlePath::components(const QString& text) {
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || text.contains(QChar(u'\0')) ||
        text.contains(QLatin1Char('\\')))
        return std::nullopt;
    QString trimmed = text;
    // Only one slash goes: "a//" leaves "a/", whose empty last part is refused.
    if (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QStringList parts = trimmed.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
    if (parts.first().contains(QLatin1Char(':')))
        return std::nullopt;
    return parts;
}

bool BundlePath::isSystemClutter(const QStringList& components) {
    return components.first() == QLatin1String("__MACOSX") ||
           components.last().startsWith(QLatin1String("._"));
}
