#include "support/FixtureCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

QString FixtureCache::folder() {
    const QString shared = qEnvironmentVariable("CORVANEL_TEST_FIXTURES");
    if (!shared.isEmpty()) {
        QDir().mkpath(shared);
        return shared;
    }
    static const QTemporaryDir own;
    return own.path();
}

QString FixtureCache::file(const QString& name, const std::function<bool(const QString&)>& make) {
    const QDir dir(folder());
    const QString path = dir.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    // Made under a name of its own and then renamed in one step: a case running at the same
    // time never finds half a file. Two cases that make the same file both rename theirs; the
    // files are alike, and one that has been read stays whole.
    const QString partial =
        dir.filePath(QStringLiteral("partial-%1-%2")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), name));
    if (!make(partial)) {
        QFile::remove(partial);
        return {};
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(partial);
        return {};
    }
    return path;
}
