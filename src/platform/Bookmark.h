#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// A lasting reference to a file or folder, kept as data in the settings store so that a file
// chosen in one session is found again in the next.
//
// The data holds the absolute path and the identity of what the path named when the bookmark
// was made (device, inode and size). Resolving gives the path again; the bookmark is stale when
// the path now names something else (the file was replaced or rewritten), and it no longer
// resolves when nothing exists at the path. A moved file is not followed.
//
// Linux has no sandbox: starting access only checks that the file can be read and counts the
// starts per path, so that every start can be matched by one stop.
class Bookmark {
public:
    struct Resolution {
        QUrl url;
        bool isStale = false;
    };

    // Bookmark data for the local file or folder the URL names; none when there is none.
    static std::optional<QByteArray> create(const QUrl& url);
    // The place the data names; none for data that is no bookmark, or a path that is gone.
    static std::optional<Resolution> resolve(const QByteArray& data);

    // Whether this thread may read the file or list the folder now; no access is started.
    static bool isReadable(const QUrl& url);
    // False when the place cannot be read; access is then not started.
    static bool startAccessing(const QUrl& url);
    static void stopAccessing(const QUrl& url);
    // Starts on the URL's path not yet matched by a stop.
    static int accessCount(const QUrl& url);
};
