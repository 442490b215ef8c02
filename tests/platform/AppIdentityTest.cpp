/*
 * Checks how a display name and a version text are chosen from the QVariant fields of a
 * BundleInfo, and what the forms without an argument return for this build. A field counts only if
 * it holds text; a number or a bool is treated like a missing value.
 */
#include "platform/AppIdentity.h"

#include <gtest/gtest.h>

TEST(AppIdentityTest, DisplayNameFallsBackToTheNameThenToApp) {
    struct Case {
        QVariant displayName;
        QVariant name;
        QString expected;
    } cases[] = {
        {QStringLiteral("Stage"), QStringLiteral("Bundle"), "Stage"},
        {QVariant(), QStringLiteral("Bundle"), "Bundle"},
        {QVariant(42), QStringLiteral("Bundle"), "Bundle"}, // a number is no name
        {QVariant(), QVariant(), "App"},
        {QVariant(7), QVariant(true), "App"},
    };
    for (const Case& c : cases) {
        BundleInfo info;
        info.displayName = c.displayName;
        info.name = c.name;
        EXPECT_EQ(appDisplayName(info), c.expected);
    }
}

// The build number is added in brackets only when both fields are texts, so a build given as the
// number 57 leaves plain v2.1. Without a text version the result is v and a dash, even if a build
// is there.
TEST(AppIdentityTest, VersionStringForms) {
    struct Case {
        QVariant shortVersion;
        QVariant build;
        QString expected;
    } cases[] = {
        {QStringLiteral("2.1"), QStringLiteral("57"), QStringLiteral("v2.1 (57)")},
        {QStringLiteral("2.1"), QVariant(), QStringLiteral("v2.1")},
        {QStringLiteral("2.1"), QVariant(57), QStringLiteral("v2.1")},
        {QVariant(), QStringLiteral("57"), QStringLiteral("v\u2014")},
        {QVariant(2.1), QStringLiteral("57"), QStringLiteral("v\u2014")},
        {QVariant(), QVariant(), QStringLiteral("v\u2014")},
    };
    for (const Case& c : cases) {
        BundleInfo info;
        info.shortVersion = c.shortVersion;
        info.buildNumber = c.build;
        EXPECT_EQ(appVersionString(info), c.expected);
    }
}

TEST(AppIdentityTest, TheProgramNamesItselfFromTheBuild) {
    EXPECT_EQ(appDisplayName(), "Corvanel");
    // The macro must expand to a string literal, because the compiler joins it to the v before it.
    EXPECT_EQ(appVersionString(), QStringLiteral("v" CORVANEL_VERSION));
}
