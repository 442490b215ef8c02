#pragma once

#include <QString>
#include <QUrl>

// The parts of a URL's path as the application shows and compares them.

// The path without scheme or host, percent-decoding applied ("/Shows/My Clip.mp4").
QString urlPath(const QUrl& url);

// The last component of the path, extension included; trailing slashes are ignored.
QString lastPathComponent(const QUrl& url);

// The last path component without its extension ("Project.json" → "Project").
QString lastPathComponentWithoutExtension(const QUrl& url);

// A `file:` URL whose path names a regular file (following links). Only such URLs are opened
// as videos: any other scheme, a folder or a missing file counts as a missing file.
bool isExistingLocalFile(const QUrl& url);

// Two paths name the same place when their texts are canonically equivalent under Unicode
// (a name stored composed and decomposed compares equal).
bool pathsEqual(const QString& first, const QString& second);
bool pathHasPrefix(const QString& path, const QString& prefix);
