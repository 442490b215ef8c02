// libFuzzer target: random datagrams through the OSC message parser. Built and run by
// scripts/fuzz (clang, AddressSanitizer and UndefinedBehaviorSanitizer); not part of the test
// programs.
#include "triggers/OscMessageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const std::optional<OscMessage> message = OscMessageParser::parseMessage({data, size})) {
        for (const OscArgument& argument : message->arguments)
            static_cast<void>(argument.intValue());
    }
    return 0;
}
