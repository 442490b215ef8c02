#pragma once

#include <QFile>

#include <cstring>

// The process's resident memory, in kilobytes, from /proc/self/status: "VmRSS:" now, "VmHWM:"
// its high-water mark since the last resetPeakMemory().
inline qint64 residentKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

inline void resetPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// How far the resident memory rose above its level at the start, in megabytes.
class PeakMemoryWatch {
public:
    PeakMemoryWatch() {
        resetPeakMemory();
        before_ = residentKilobytes("VmRSS:");
    }
    double addedMegabytes() const {
        return double(residentKilobytes("VmHWM:") - before_) / 1024;
    }

private:
    qint64 before_ = 0;
};
