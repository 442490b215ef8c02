/*
 * Pins down the fixed tables behind the effect categories: which category an effect ID sorts into,
 * the order of the IDs, and the names and colours shown to the user. IDs and raw values are
 * matched with exact case, and each lookup answers a miss in its own way: an unknown ID sorts into
 * style, an unknown raw value gives nullopt, and the display name of an unknown ID is the ID
 * itself. The expected IDs are written out in full, so adding, removing or moving an effect means
 * changing the list here too.
 */
#include "render/EffectCategory.h"

#include <gtest/gtest.h>

TEST(EffectCategoryTest, SortsEveryEffectIntoOneCategory) {
    const std::pair<const char*, EffectCategory> cases[] = {
        {"invert", EffectCategory::color},
        {"colorWash", EffectCategory::color},
        {"kaleidoscope", EffectCategory::distortion},
        {"glitch", EffectCategory::style},
        {"strobe", EffectCategory::temporal},
        {"zoompunch", EffectCategory::impact},
        {"smear", EffectCategory::impact},
        {"camera", EffectCategory::overlay},
        {"particles", EffectCategory::overlay},
        // Anything else falls into style.
        {"zoomPunch", EffectCategory::style},
        {"Invert", EffectCategory::style},
        {"", EffectCategory::style},
        {"unknown", EffectCategory::style},
    };
    for (const auto& [effectID, category] : cases)
        EXPECT_EQ(EffectCategory::category(effectID), category) << effectID;
}

TEST(EffectCategoryTest, ListsTheTwentySixEffectsInCategoryOrder) {
    // This order runs category by category and differs from the order in which EffectManager holds
    // its effects, so an index into one list must not be used with the other.
    const QStringList& all = EffectCategory::allEffectIDs();
    EXPECT_EQ(all,
              QStringList({"invert",      "hueShift",  "colorWash",    "rgbSplit",  "zoom",
                           "mirror",      "pixelate",  "kaleidoscope", "scanLines", "filmGrain",
                           "vignette",    "glitch",    "strobe",       "subdrop",   "shockwave",
                           "whiteout",    "zoompunch", "glitchslam",   "spinkick",  "bassshake",
                           "chromapulse", "lightning", "vortex",       "smear",     "particles",
                           "camera"}));
    // A set drops duplicates, so a size of 26 means that no ID is listed twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 26);
}

TEST(EffectCategoryTest, RawValuesTitlesAndColours) {
    QStringList rawValues;
    for (const EffectCategory category : EffectCategory::allCases())
        rawValues.append(category.rawValue());
    EXPECT_EQ(rawValues,
              QStringList({"COLOR", "DISTORTION", "STYLE", "TEMPORAL", "IMPACT", "OVERLAY"}));
    EXPECT_EQ(EffectCategory::fromRawValue("IMPACT"), EffectCategory::impact);
    // Only the exact upper-case spelling is accepted, so stored raw values cannot be matched
    // loosely.
    EXPECT_EQ(EffectCategory::fromRawValue("Impact"), std::nullopt);
    EXPECT_EQ(EffectCategory::fromRawValue(""), std::nullopt);

    EXPECT_EQ(EffectCategory(EffectCategory::temporal).displayColor(),
              QColor::fromRgbF(0.5f, 0.9f, 0.5f));
    EXPECT_EQ(EffectCategory(EffectCategory::impact).displayColor(),
              QColor::fromRgbF(1.0f, 0.3f, 0.3f));
    EXPECT_EQ(EffectCategory(EffectCategory::overlay).displayColor(),
              QColor::fromRgbF(0.4f, 0.85f, 1.0f));
}

TEST(EffectCategoryTest, DisplayNames) {
    EXPECT_EQ(EffectCategory::displayName("colorWash"), "Color Wash");
    EXPECT_EQ(EffectCategory::displayName("zoompunch"), "Zoom Punch");
    EXPECT_EQ(EffectCategory::displayName("rgbSplit"), "RGB Split");
    EXPECT_EQ(EffectCategory::displayName("camera"), "Camera");
    EXPECT_EQ(EffectCategory::displayName("Invert"), "Invert"); // not an ID: unchanged
    EXPECT_EQ(EffectCategory::displayName("zoomPunch"), "zoomPunch");
    // An ID without a display name would come back unchanged, so this loop catches an effect that
    // was added without one.
    for (const QString& effectID : EffectCategory::allEffectIDs())
        EXPECT_NE(EffectCategory::displayName(effectID), effectID) << effectID.toStdString();
}
