#pragma once

#include <QString>

// While it lives, the file permissions of this thread are checked as an ordinary user's, also
// when the tests run as root (who could otherwise write into read-only folders and read
// unreadable files).
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess();
    ~UnprivilegedFileAccess();
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

    // Lets any user list the folder (temporary folders are private to their owner), so that
    // what an ordinary user meets there are the permissions of the files themselves.
    static void openFolderToOthers(const QString& folder);

private:
    int previousUser_ = -1;
    int previousGroup_ = -1;
};
