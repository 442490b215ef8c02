/*
 * Checks which text a shader's row shows below its name: a compile error takes the place of the
 * categories or the kernel name and is flagged as an error.
 */
#include "settings-ui/ShaderRowTexts.h"

#include <gtest/gtest.h>

TEST(ShaderRowTextsTest, AnErrorComesBeforeEverythingElse) {
    ISFShaderInfo isf;
    isf.isfType = ISFShaderType::filter;
    EXPECT_EQ(ShaderRowTexts::badge(isf), "filter");
    EXPECT_FALSE(ShaderRowTexts::detail(isf)); // no categories, no error: name and badge only
    isf.categories = {"Glow", "Blur"};
    EXPECT_EQ(ShaderRowTexts::detail(isf)->text, "Glow, Blur");
    EXPECT_FALSE(ShaderRowTexts::detail(isf)->isError);
    isf.compilationError = "Shader compilation failed: oops";
    EXPECT_EQ(ShaderRowTexts::detail(isf)->text, "Shader compilation failed: oops");
    EXPECT_TRUE(ShaderRowTexts::detail(isf)->isError);

    CustomGeneratorInfo custom;
    custom.kernelName = "plasmaWave";
    // An ISF shader may have no detail at all, but a generator has one even without an error: its
    // function name, "generator_" plus the kernel name.
    EXPECT_EQ(ShaderRowTexts::detail(custom).text, "generator_plasmaWave");
    EXPECT_FALSE(ShaderRowTexts::detail(custom).isError);
    custom.compilationError = "Could not read file";
    EXPECT_EQ(ShaderRowTexts::detail(custom).text, "Could not read file");
    EXPECT_TRUE(ShaderRowTexts::detail(custom).isError);
}
