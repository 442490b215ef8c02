/*
 * Cuts names out of URL paths and compares path texts. The name helpers build on each other, from
 * decoded path to last component to name without extension, and only the local file test asks the
 * disk.
 */
#include "platform/UrlPaths.h"

#include <QFileInfo>

QString urlPath(const QUrl& url) {
    return url.path(QUrl::FullyDecoded);
}

QString lastPathComponent(const QUrl& url) {
    QString path = urlPath(url);
    // The size test keeps a bare root: "/Shows/Clips//" becomes "/Shows/Clips", but "//" stops at
    // "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lastPathComponentWithoutExtension(const QUrl& url) {
    const QString name = lastPathComponent(url);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".profile" stays whole, "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.left(dot) : name;
}

bool isExistingLocalFile(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.isFile();
}

bool pathsEqual(const QString& first, const QString& second) {
    return first == second || first.normalized(QString::NormalizationForm_D) ==
                                  second.normalized(QString::NormalizationForm_D);
}

bool pathHasPrefix(const QString& path, const QString& prefix) {
    return path.startsWith(prefix) ||
           path.normalized(QString::NormalizationForm_D)
               .startsWith(prefix.normalized(QString::NormalizationForm_D));
}
