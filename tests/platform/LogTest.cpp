/*
 * Checks the names and the single creation of the logging categories, and how text from a client
 * is made fit for a log line. The category tests go through the accessor functions that the
 * logging macros take.
 */
#include "platform/Log.h"
#include "platform/LogText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LogTest, CategoriesCarryTheApplicationSubsystem) {
    const std::pair<const QLoggingCategory& (*)(), const char*> categories[] = {
        {&Log::playback, "com.corvanel.app.playback"}, {&Log::render, "com.corvanel.app.render"},
        {&Log::effects, "com.corvanel.app.effects"},   {&Log::audio, "com.corvanel.app.audio"},
        {&Log::network, "com.corvanel.app.network"},   {&Log::general, "com.corvanel.app.general"},
    };
    for (const auto& [category, name] : categories)
        EXPECT_STREQ(category().categoryName(), name);
}

TEST(LogTest, FirstUseFromTwoThreadsAtOnceMakesOneLogger) {
    // In place before the threads start, so that both messages are captured.
    LogCapture log;
    // Each thread writes only its own slot, and the joins come before the reads, so no lock is
    // needed.
    const QLoggingCategory* seen[2] = {};
    std::thread first([&] {
        seen[0] = &Log::render();
        qCInfo(Log::render) << "from first";
    });
    std::thread second([&] {
        seen[1] = &Log::render();
        qCInfo(Log::render) << "from second";
    });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(log.messages("com.corvanel.app.render").size(), 2);
}

TEST(LogTextTest, WhatAClientSentIsLoggedWithoutItsQueryAndWithoutControlBytes) {
    // A query is cut from the question mark to the end, so the HTTP version after it goes too.
    // Bytes outside printable ASCII are escaped one by one, and the backslash as well, so that a
    // sent \x0a cannot pass for an escaped line feed.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"GET", "GET"},
        {"/api/stop?token=0123", "/api/stop"},
        {"GET\t/api/trigger/62?token=0123\tHTTP/1.1", "GET\\x09/api/trigger/62"},
        {"/a\r\nInjected: line", "/a\\x0d\\x0aInjected: line"},
        {"/\x1b[2J", "/\\x1b[2J"},
        {"/back\\slash", "/back\\x5cslash"},
        {"/caf\xc3\xa9", "/caf\\xc3\\xa9"},
        {QByteArray(500, 'a'), QString(LogText::longestName, u'a')},
    };
    for (const auto& [sent, logged] : cases)
        EXPECT_EQ(LogText::fromClient(sent), logged) << sent.constData();
}
