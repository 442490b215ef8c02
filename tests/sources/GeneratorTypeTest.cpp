/*
 * Pins the list of generator types, their raw values and display names, as one table compared
 * index by index.
 */
#include "sources/GeneratorType.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneratorType, RawValuesAndDisplayNamesInPickerOrder) {
    const QStringList raw{"noiseField", "plasma", "feedbackLoop",    "lissajous",
                          "voronoi",    "spiral", "waveformTerrain", "digitalRain"};
    const QStringList shown{"Noise Field", "Plasma", "Feedback Loop",    "Lissajous",
                            "Voronoi",     "Spiral", "Waveform Terrain", "Digital Rain"};
    // Must be fatal: the loop's index runs to this size, and a ninth type would read past the two
    // lists.
    ASSERT_EQ(allGeneratorTypes.size(), 8u);
    for (std::size_t i = 0; i < allGeneratorTypes.size(); ++i) {
        const GeneratorType type = allGeneratorTypes[i];
        EXPECT_EQ(rawValue(type), raw[i]);
        EXPECT_EQ(displayName(type), shown[i]);
        EXPECT_EQ(fromRawValue<GeneratorType>(raw[i]), type);
    }
    // Case counts: the raw value is "plasma".
    EXPECT_EQ(fromRawValue<GeneratorType>(u"Plasma"), std::nullopt);
    EXPECT_EQ(color(GeneratorType::digitalRain), QColor::fromRgbF(0.0f, 0.9f, 0.3f));
}

} // namespace
