#include "platform/QuitDeadline.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace QuitDeadline {

namespace {

// The pipe from begin() to the watch: read end, write end.
std::array<int, 2> beginPipe{-1, -1};

// Waits for the quit to begin, then for the limit. A process that ends in time ends the watch
// with itself; it touches nothing that the process takes down meanwhile.
void watch() {
    char byte = 0;
    while (::read(beginPipe[0], &byte, 1) < 0) {
    }
    std::this_thread::sleep_for(limit);
    std::fprintf(stderr,
                 "Quitting took longer than %lld s: leaving without the threads that have not "
                 "ended\n",
                 static_cast<long long>(limit.count()));
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

void install() {
    if (::pipe2(beginPipe.data(), O_CLOEXEC) != 0)
        return;
    std::thread(watch).detach();
    auto* app = QCoreApplication::instance();
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, begin);
}

void begin() {
    const char byte = 1;
    // A full pipe has begun the quit already.
    if (beginPipe[1] >= 0 && ::write(beginPipe[1], &byte, 1) < 0) {
    }
}

} // namespace QuitDeadline
