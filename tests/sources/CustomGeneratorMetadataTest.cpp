/*
 * Table-driven checks of how a sidecar's JSON bytes and a kernel name become metadata. The parsing
 * test passes the kernel name "myShader" throughout, so "My Shader" is the fallback title that the
 * second test gets from prettifiedName directly. No file is read: the bytes are handed straight to
 * fromJson.
 */
#include "sources/CustomGeneratorMetadata.h"

#include <gtest/gtest.h>

TEST(CustomGeneratorMetadataTest, SidecarKeysOfTheRightTypeOverrideTheDefaults) {
    const QStringList defaultLabels{"Param 1", "Param 2", "Param 3", "Param 4"};
    struct Case {
        const char* what;
        QByteArray json;
        QString displayName;
        QStringList labels;
        bool needsPreviousFrame;
    };
    // A value of the wrong type falls back to its default without conversion: 3 does not become
    // "3", nor "yes" true. An empty title is still a text and is kept. Labels are filled by
    // position, so a lone "Speed" is followed by "Param 2", not "Param 1".
    const Case cases[] = {
        {"no sidecar", "", "My Shader", defaultLabels, false},
        {"all keys",
         R"({"displayName": "Glow", "parameterLabels": ["A", "B", "C", "D"],
             "needsPreviousFrame": true, "other": 1})",
         "Glow",
         {"A", "B", "C", "D"},
         true},
        {"an empty name is taken", R"({"displayName": ""})", "", defaultLabels, false},
        {"a name that is a number", R"({"displayName": 3})", "My Shader", defaultLabels, false},
        {"five labels keep four",
         R"({"parameterLabels": ["1", "2", "3", "4", "5"]})",
         "My Shader",
         {"1", "2", "3", "4"},
         false},
        {"one label is completed", R"({"parameterLabels": ["Speed"]})", "My Shader",
         QStringList{"Speed", "Param 2", "Param 3", "Param 4"}, false},
        {"labels that are not all texts", R"({"parameterLabels": ["Speed", 2]})", "My Shader",
         defaultLabels, false},
        {"a flag that is no boolean", R"({"needsPreviousFrame": "yes"})", "My Shader",
         defaultLabels, false},
        {"an array", R"([{"displayName": "Glow"}])", "My Shader", defaultLabels, false},
        {"not JSON", "{displayName", "My Shader", defaultLabels, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto metadata = CustomGeneratorMetadata::fromJson(c.json, "myShader");
        EXPECT_EQ(metadata.displayName, c.displayName);
        EXPECT_EQ(metadata.parameterLabels, c.labels);
        EXPECT_EQ(metadata.needsPreviousFrame, c.needsPreviousFrame);
    }
}

TEST(CustomGeneratorMetadataTest, PrettifiedNamesSpaceOutUpperCaseLetters) {
    // The first letter is raised and later capitals get a space before them; digits get none,
    // hence "Plasma Wave2".
    const std::pair<QString, QString> cases[] = {
        {"myShader", "My Shader"},
        {"plasmaWave2", "Plasma Wave2"},
        {"ABC", "A B C"},
        {"_glow", "_glow"},
        {"a", "A"},
    };
    for (const auto& [kernel, name] : cases)
        EXPECT_EQ(CustomGeneratorMetadata::prettifiedName(kernel), name) << kernel.toStdString();
}
