#pragma once

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process and, when asked, kills it (SIGKILL) that many microseconds after
// it started, as a crash or a power cut would stop the program; waits for the child either way.
// Gives the microseconds from the start to the child's end.
template <class Work>
qint64 runInChild(const Work& work, std::optional<qint64> killAfterMicroseconds) {
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return 0;
    }
    if (child == 0) {
        work();
        ::_exit(0);
    }
    if (killAfterMicroseconds) {
        ::usleep(useconds_t(*killAfterMicroseconds));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return timer.nsecsElapsed() / 1000;
}
