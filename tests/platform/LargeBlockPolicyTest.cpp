#include "platform/LargeBlockPolicy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr size_t megabyte = 1024 * 1024;

// A block the allocator must really give: written through, so that it is not left out.
std::unique_ptr<char[]> touchedBlock(size_t size) {
    auto block = std::make_unique<char[]>(size);
    std::memset(block.get(), 1, size);
    return block;
}

// Bytes the allocator keeps free in its arenas, every thread's.
size_t keptFree() {
    return mallinfo2().fordblks;
}

} // namespace

// The test program prepares the process as the program does. A show's pattern: a large block is
// freed (glibc would raise its threshold to that size), then decoders on threads that come and
// go each take picture-sized blocks among small ones that outlive them, and free the pictures:
// none of the pictures' memory stays with the process.
TEST(LargeBlockPolicyTest, FreedPicturesGoBackToTheSystemAfterALargerBlockWasFreed) {
    touchedBlock(16 * megabyte).reset();
    const size_t freeBefore = keptFree();
    std::vector<std::unique_ptr<char[]>> outliving;
    for (int decoder = 0; decoder < 4; ++decoder) {
        std::vector<std::unique_ptr<char[]>> small;
        std::thread([&small] {
            std::vector<std::unique_ptr<char[]>> pictures;
            for (int picture = 0; picture < 24; ++picture) {
                pictures.push_back(touchedBlock(2 * megabyte));
                small.push_back(touchedBlock(256));
            }
        }).join();
        for (auto& block : small)
            outliving.push_back(std::move(block));
    }
    const size_t kept = keptFree() - std::min(keptFree(), freeBefore);
    EXPECT_LT(kept, 16 * megabyte) << kept / megabyte << " MB kept of 192 MB freed";
}
