#pragma once

#include <chrono>

// Once the program starts to quit (QCoreApplication::aboutToQuit: the Quit command; or a quit
// signal as it arrives, before the main thread sees it), the process has a few seconds to end.
// The settings are written as the quit begins; taking everything down afterwards waits for the
// threads (render, decode, GPU work), and a thread stuck in the driver or in a read would hold
// the quit for ever, or a main thread waiting for it would never see the signal. When the time is
// up the process ends at once, with status 0, leaving such threads behind.
namespace QuitDeadline {

constexpr std::chrono::seconds limit{5};

// Call once on the main thread, after the application object is made: starts the watch.
void install();
// The quit begins. Async-signal-safe: a signal handler may call it.
void begin();

} // namespace QuitDeadline
