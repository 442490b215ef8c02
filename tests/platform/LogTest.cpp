#include "platform/Log.h"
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
    LogCapture log;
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
