/*
 * Remembers names in two ways: by path, so a repeated file gets its first answer again, and as a
 * set, so different files never share a name. The answers depend on the order of the calls.
 */
#include "services/BundleVideoNames.h"

#include <QCryptographicHash>
#include <QFileInfo>

QString BundleVideoNames::freeName(const QString& path) const {
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!taken_.contains(name))
        return name;
    // After "/a/intro.mp4", "/b/intro.mp4" becomes "intro_", eight digits and ".mp4"; the digits
    // come from the path, not the content.
    const QString digits = QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).left(4).toHex());
    const QString base = file.completeBaseName() + QLatin1Char('_') + digits;
    const QString extension = QLatin1Char('.') + file.suffix();
    QString candidate = base + extension;
    // Counting starts at 2, the first candidate being number one.
    for (int counter = 2; taken_.contains(candidate); ++counter)
        candidate = base + QLatin1Char('_') + QString::number(counter) + extension;
    return candidate;
}

BundleVideoNames::Choice BundleVideoNames::nameFor(const QString& path) {
    if (const auto known = nameByPath_.constFind(path); known != nameByPath_.constEnd())
        return {*known, false};
    const QString name = freeName(path);
    taken_.insert(name);
    nameByPath_.insert(path, name);
    return {name, true};
}
