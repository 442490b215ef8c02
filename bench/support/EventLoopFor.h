#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the calling thread's event loop for `seconds`, waiting for events as the program's main
// thread does: a loop that polled for them would add a busy core to the processor time measured.
inline void runEventLoopFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}
