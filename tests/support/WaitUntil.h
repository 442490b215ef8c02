#pragma once

#include <functional>

// Runs the main thread's events, and deletes what was given to deleteLater(), until the condition
// holds or the time is up (generous by default); true when it holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 15000);

// Waits (as waitUntil, an optional timeout in milliseconds last) until `actual == expected`,
// then asserts it, so that a time-out fails the case and shows both values. Qt's QTRY_ macros
// are not for these tests: they report to QTest's own log, which Google Test never reads, and a
// time-out there only ends the case early, counted as passed.
#define ASSERT_EVENTUALLY_EQ(actual, expected, ...)                                                \
    do {                                                                                           \
        waitUntil([&] { return (actual) == (expected); } __VA_OPT__(, ) __VA_ARGS__);              \
        ASSERT_EQ(actual, expected);                                                               \
    } while (false)
