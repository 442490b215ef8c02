#include "platform/FreedMemoryReturn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The process's resident memory, from /proc/self/statm.
size_t resident() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t pages = 0;
    statm >> total >> pages;
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

} // namespace

// A decoder's pattern: on a thread of its own (an arena of its own) it takes many small blocks,
// and the last of them outlives it, so that the freed ones lie below a block in use and the
// arena cannot shrink from its end. Given back, their pages leave the process.
TEST(FreedMemoryReturnTest, SmallBlocksFreedBelowOneInUseLeaveTheProcess) {
    constexpr size_t megabyte = 1024 * 1024;
    constexpr size_t blockSize = 32 * 1024;
    constexpr size_t taken = 48 * megabyte;
    std::unique_ptr<char[]> outliving;
    std::thread([&outliving] {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (size_t size = 0; size < taken; size += blockSize) {
            blocks.push_back(std::make_unique<char[]>(blockSize));
            std::memset(blocks.back().get(), 1, blockSize);
        }
        outliving = std::move(blocks.back());
    }).join();
    const size_t residentBefore = resident();

    FreedMemoryReturn::giveBack();

    const size_t returned = residentBefore - std::min(resident(), residentBefore);
    EXPECT_GT(returned, taken * 3 / 4) << returned / megabyte << " MB of 48 MB returned";
}
