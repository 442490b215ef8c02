#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

// main.cpp waits for the loading before the first window, and the warm-up waits again as it
// goes: neither may throw or end the process, and fontconfig is loaded with its fonts after.
TEST(FontConfigWarmUpTest, WaitingThenGoingLeavesFontconfigLoadedWithItsFonts) {
    {
        FontConfigWarmUp warmUp;
        warmUp.wait();
        warmUp.wait();
    }
    FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    ASSERT_TRUE(fonts);
    EXPECT_GT(fonts->nfont, 0);
}
