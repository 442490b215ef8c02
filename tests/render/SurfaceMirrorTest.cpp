#include "render/SurfaceMirror.h"

#include "platform/GpuGarbage.h"
#include "support/OffscreenGl.h"
#include "support/OffscreenTarget.h"

#include <gtest/gtest.h>

#include <vector>

// A mirror a reader wants at a small size, written from a framebuffer of the test's context.
struct SurfaceMirrorTest : testing::Test {
    SurfaceMirrorTest() { mirror.setWantedSize({16, 9}); }
    ~SurfaceMirrorTest() override {
        held.clear();
        mirror.release(gpu.gl());
        GpuGarbage::collect(gpu.gl());
    }

    bool copy() { return mirror.copy(gpu.gl(), source.framebuffer(), source.size(), time += 1); }
    // The reader takes the latest copy and keeps it.
    void take() { held.push_back(*mirror.picture()); }

    OffscreenGl gpu;
    OffscreenTarget source{gpu.gl(), {64, 36}};
    SurfaceMirror mirror;
    std::vector<TextureFrame> held;
    double time = 0;
};

// The output may rest right after its last picture: a copy it was refused because the reader
// held every one must be asked for again once the reader lets go of one, or the preview keeps an
// old picture.
TEST_F(SurfaceMirrorTest, ACopyRefusedWhileTheReaderHoldsEveryOneIsAskedForOnceOneIsFree) {
    int wakes = 0;
    mirror.setWriterListener([&] { ++wakes; });
    ASSERT_TRUE(copy());
    take();
    ASSERT_TRUE(copy());
    take();
    ASSERT_TRUE(copy()); // the latest, not taken yet
    EXPECT_FALSE(copy()) << "a copy the reader holds is written again";
    EXPECT_EQ(wakes, 0);

    held.erase(held.begin());
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(copy());
    held.clear();
    EXPECT_EQ(wakes, 1) << "the writer is woken without having been refused";
}
