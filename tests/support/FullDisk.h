#pragma once

#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

// A folder on a small file system of the test's own that the test can fill up, so that writes
// into it fail for want of room exactly as on a full disk (ENOSPC). The file system is a tmpfs
// mounted where only the calling thread, and the programs it starts, see it. Where mounting is
// not allowed (not root), fill() lowers the process's file size limit to zero instead, so that
// writes fail in the file layer all the same (EFBIG).
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Takes every free byte: from now on no write into the folder gets through.
    void fill();
    // Gives the room back.
    void makeRoom();

private:
    QTemporaryDir folder_;
    bool isMounted_ = false;
    bool isFull_ = false;
    rlimit originalSizeLimit_{};
    void (*previousSizeSignal_)(int) = SIG_DFL;
};
