#pragma once

#include <functional>

// Runs the main thread's events until the condition holds or the time is up (generous by
// default); true when it holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 15000);
