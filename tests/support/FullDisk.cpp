#include "support/FullDisk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

namespace {

const char* const fillerName = "filler";

// Mounts a small tmpfs on the folder, seen by this thread alone: it gets a mount table of its
// own, whose changes do not reach the rest of the system.
bool mountPrivateTmpfs(const QByteArray& folder) {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   "size=256k,mode=0700") == 0;
}

} // namespace

FullDisk::FullDisk() {
    getrlimit(RLIMIT_FSIZE, &originalSizeLimit_);
    isMounted_ = mountPrivateTmpfs(QFile::encodeName(folder_.path()));
}

FullDisk::~FullDisk() {
    makeRoom();
    if (isMounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

void FullDisk::fill() {
    isFull_ = true;
    if (!isMounted_) {
        // A write past the limit fails with EFBIG instead of ending the process.
        previousSizeSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = originalSizeLimit_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        return;
    }
    const int filler = ::open(QFile::encodeName(filePath(QString::fromLatin1(fillerName))),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'f');
    while (::write(filler, block.constData(), block.size()) > 0) {
    }
    // The last pages may take only part of a block: fill them byte by byte.
    while (::write(filler, block.constData(), 1) > 0) {
    }
    ::close(filler);
}

void FullDisk::makeRoom() {
    if (!std::exchange(isFull_, false))
        return;
    if (isMounted_) {
        QFile::remove(filePath(QString::fromLatin1(fillerName)));
        return;
    }
    setrlimit(RLIMIT_FSIZE, &originalSizeLimit_);
    std::signal(SIGXFSZ, previousSizeSignal_);
}
