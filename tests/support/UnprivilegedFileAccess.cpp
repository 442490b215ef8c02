/*
 * Switches the file-system user and group of the calling thread for the object's lifetime, and
 * only when running as root.
 */
#include "support/UnprivilegedFileAccess.h"

#include <QFile>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {
constexpr int nobody = 65534;
}

UnprivilegedFileAccess::UnprivilegedFileAccess() {
    if (::geteuid() != 0)
        return;
    // Giving up the file-system identity of root also drops its right to override permissions.
    previousGroup_ = ::setfsgid(nobody);
    previousUser_ = ::setfsuid(nobody);
}

UnprivilegedFileAccess::~UnprivilegedFileAccess() {
    // Still -1 when the constructor changed nothing; after a switch it holds root's id, 0, hence
    // the test for a negative value.
    if (previousUser_ < 0)
        return;
    ::setfsuid(previousUser_);
    ::setfsgid(previousGroup_);
}

void UnprivilegedFileAccess::openFolderToOthers(const QString& folder) {
    // Replaces the whole permission set with 0705, so others may list and enter but not write.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
}
