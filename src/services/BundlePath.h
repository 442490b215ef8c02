#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The paths a bundle names (its archive entries, the manifest's video paths and the project's
// relative video URLs) are trusted only as plain relative paths that stay inside the folder the
// bundle is unpacked into.
class BundlePath {
public:
    // The components of a plain relative path: not empty, no leading "/", no "." or ".." and no
    // empty component, no NUL or backslash, and no scheme ("file:") in the first component. A
    // trailing "/" (a folder entry) is allowed. None for any other text.
    static std::optional<QStringList> components(const QString& text);
    // Entries that macOS adds to archives it makes ("__MACOSX/…", "._name"): passed over.
    static bool isSystemClutter(const QStringList& components);
};
