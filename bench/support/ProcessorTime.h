#pragma once

#include <sys/resource.h>

// Processor seconds (user and system) spent so far: by the whole process (RUSAGE_SELF, every
// thread) or by the calling thread (RUSAGE_THREAD).
inline double processorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
