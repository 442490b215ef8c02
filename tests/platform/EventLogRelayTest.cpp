#include "platform/EventLogRelay.h"
#include "support/RecordedEventLog.h"

#include <gtest/gtest.h>

// Lines written before the event log exists wait for it, in order; once it is gone, lines go
// nowhere.
TEST(EventLogRelayTest, LinesWaitForTheEventLogAndAreDroppedOnceItIsGone) {
    EventLogRelay relay;
    relay.write(QStringLiteral("first"), true);
    relay.write(QStringLiteral("second"), false);
    auto eventLog = std::make_shared<RecordedEventLog>();
    relay.connect(eventLog);
    relay.write(QStringLiteral("third"), true);
    EXPECT_EQ(eventLog->messages(), (QStringList{"first", "second", "third"}));
    EXPECT_TRUE(eventLog->lines[0].isError);
    EXPECT_FALSE(eventLog->lines[1].isError);

    const std::weak_ptr<RecordedEventLog> gone = eventLog;
    eventLog.reset();
    ASSERT_TRUE(gone.expired());
    relay.write(QStringLiteral("fourth"), true); // told to nobody, and not kept
    auto next = std::make_shared<RecordedEventLog>();
    relay.connect(next);
    EXPECT_TRUE(next->lines.empty());
}
