#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

// Runs the main thread's event loop until `sender` emits `signal`; gives the longest gap
// between two turns of a 1 ms timer meanwhile, in milliseconds: how long the main loop, and with
// it the playback clock, MIDI and OSC, was held up by the work being measured.
template <class Sender, class Signal> double runMeasuringStalls(Sender& sender, Signal signal) {
    QElapsedTimer sinceLast;
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceLast.nsecsElapsed() / 1e6);
        sinceLast.restart();
    });
    QEventLoop loop;
    QObject::connect(&sender, signal, &loop, &QEventLoop::quit);
    sinceLast.start();
    tick.start();
    loop.exec();
    return longest;
}
