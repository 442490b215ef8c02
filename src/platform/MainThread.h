#pragma once

#include <functional>

// True on the thread that runs the application's event loop.
bool isMainThread();

// Runs the callable later on the main thread, from any thread, in the order of the calls.
void runOnMainThread(std::function<void()> work);
