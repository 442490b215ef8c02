#pragma once

#include "sources/ShaderFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

// Imports the files a performer chose, one after another: a different file of the same name is
// replaced only when the performer agrees; the other failures are collected, one line each
// ("Glow.fs: <why>"), and never stop the files after them.
class ShaderImport {
public:
    using Importer =
        std::function<ShaderFolder::ImportResult(const QString& path, ShaderFolder::Replace)>;
    // Asked with the file's name; true to replace the library's file.
    using ReplaceQuestion = std::function<bool(const QString& fileName)>;

    ShaderImport(Importer importer, ReplaceQuestion askToReplace);

    // The failure lines of the files given.
    QStringList importFiles(const QStringList& paths) const;

private:
    Importer importer_;
    ReplaceQuestion askToReplace_;
};
