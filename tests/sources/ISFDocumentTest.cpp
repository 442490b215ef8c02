/*
 * Checks how a shader file splits into its JSON header and the code after it. Apart from the
 * formula test, a test hands a small file to the parser and compares what the document reports:
 * inputs, type, passes or imported pictures. A pass keeps its size formula as text; the evaluator
 * computes such formulas separately, from a table of variables. The last test covers both written
 * forms of the picture list and the entries that make the whole document fail.
 */
#include "sources/ISFDocument.h"
#include "sources/ISFSizeExpression.h"

#include <gtest/gtest.h>

namespace {

// The parser gets a place for its error text even when the test does not ask for it; that text is
// then lost when the function returns.
std::optional<ISFDocument> parsed(const QByteArray& bytes, QString* error = nullptr) {
    QString ignored;
    return ISFDocument::parse(bytes, "Glow", error ? error : &ignored);
}

} // namespace

TEST(ISFDocumentTest, TheHeaderGivesTheShadersInfoAndTheCodeFollowsIt) {
    const auto document = parsed(R"(
/*{
    "DESCRIPTION": "A soft glow",
    "CREDIT": "someone",
    "CATEGORIES": ["Glow", "Light"],
    "INPUTS": [
        {"NAME": "inputImage", "TYPE": "image"},
        {"NAME": "level", "TYPE": "float", "DEFAULT": 0.25, "MIN": 0, "MAX": 2},
        {"NAME": "tint", "TYPE": "color", "DEFAULT": [0.5, 0.1, 0.2, 1.0]},
        {"NAME": "on", "TYPE": "bool", "DEFAULT": true},
        {"NAME": "mode", "TYPE": "long", "DEFAULT": 1, "LABELS": ["One", "Two"]},
        {"NAME": "odd", "TYPE": "sparkle"}
    ],
    "PASSES": [{"TARGET": "buffer", "PERSISTENT": true, "FLOAT": 1, "WIDTH": "$WIDTH/2"}, {}]
}*/
void main() {})");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->name(), "Glow");
    EXPECT_EQ(document->description(), "A soft glow");
    EXPECT_EQ(document->credit(), "someone");
    EXPECT_EQ(document->categories(), (QStringList{"Glow", "Light"}));
    EXPECT_EQ(document->type(), ISFShaderType::filter);
    // A colour's default keeps only its first component, 0.5, a bool's true becomes 1, and the
    // unknown type "sparkle" is read as a float with zero values.
    const QList<ISFInputInfo> expected{
        {"inputImage", "inputImage", ISFInputType::image, 0, 0, 0, {}},
        {"level", "level", ISFInputType::float_, 0.25f, 0, 2, {}},
        {"tint", "tint", ISFInputType::color, 0.5f, 0, 0, {}},
        {"on", "on", ISFInputType::bool_, 1, 0, 0, {}},
        {"mode", "mode", ISFInputType::long_, 1, 0, 0, {"One", "Two"}},
        {"odd", "odd", ISFInputType::float_, 0, 0, 0, {}},
    };
    EXPECT_EQ(document->inputInfos(), expected);
    ASSERT_EQ(document->passes().size(), 2);
    EXPECT_EQ(document->passes()[0].target, "buffer");
    EXPECT_TRUE(document->passes()[0].isPersistent);
    EXPECT_TRUE(document->passes()[0].isFloat);
    EXPECT_EQ(document->passes()[0].width, "$WIDTH/2");
    EXPECT_EQ(document->passes()[1].target, "");
    EXPECT_EQ(document->code().trimmed(), "void main() {}");
    EXPECT_EQ(document->codeFirstLine(), 15); // the line that closes the header
}

TEST(ISFDocumentTest, TheTypeFollowsTheDeclaredPictures) {
    // The name alone is not enough: inputImage declared as a float leaves the shader a source. The
    // transition here has both images and a float progress.
    const std::pair<QByteArray, ISFShaderType> cases[] = {
        {R"(/*{}*/)", ISFShaderType::source},
        {R"(/*{"INPUTS": [{"NAME": "inputImage", "TYPE": "float"}]}*/)", ISFShaderType::source},
        {R"(/*{"INPUTS": [{"NAME": "startImage", "TYPE": "image"},
                          {"NAME": "endImage", "TYPE": "image"},
                          {"NAME": "progress", "TYPE": "float"}]}*/)",
         ISFShaderType::transition},
    };
    for (const auto& [bytes, type] : cases) {
        const auto document = parsed(bytes);
        ASSERT_TRUE(document) << bytes.toStdString();
        EXPECT_EQ(document->type(), type) << bytes.toStdString();
        EXPECT_EQ(document->passes().size(), 1); // one pass into the output
    }
}

TEST(ISFDocumentTest, PersistentBuffersOfTheFirstVersionMarkTheirPasses) {
    // The list names targets, so it marks pass 0 through "trail"; pass 1 has no target to match.
    const auto document =
        parsed(R"(/*{"PERSISTENT_BUFFERS": ["trail"], "PASSES": [{"TARGET": "trail"}, {}]}*/)");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->passes()[0].isPersistent);
    EXPECT_FALSE(document->passes()[1].isPersistent);
}

TEST(ISFDocumentTest, SizeExpressionsUseTheSizeAndTheInputs) {
    const QHash<QString, double> variables{{"WIDTH", 640}, {"HEIGHT", 360}, {"scale", 0.5}};
    // For example, 640 * 0.5 + 0.7 is 320.7, floored to 320, and max(360, 400) - 1 is 399. An
    // unknown variable or function, a missing operand and a division by zero give no value.
    const std::pair<QString, std::optional<double>> cases[] = {
        {"$WIDTH/2", 320},
        {"max($HEIGHT, 400.0) - 1", 399},
        {"floor($WIDTH * $scale + 0.7)", 320},
        {"-(2 + 3) * 4", -20},
        {"pow(2, 3)", 8},
        {"$DEPTH", std::nullopt},
        {"2 +", std::nullopt},
        {"launch(1)", std::nullopt},
        {"1/0", std::nullopt},
    };
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(ISFSizeExpression::evaluate(expression, variables), value)
            << expression.toStdString();
}

TEST(ISFDocumentTest, ImportedPicturesAreReadInBothFormsAndOnlyPathsInsideTheFolderPass) {
    const auto object = parsed(R"(/*{"IMPORTED": {"logo": {"PATH": "logo.png"}}}*/)");
    ASSERT_TRUE(object);
    ASSERT_EQ(object->importedImages().size(), 1);
    EXPECT_EQ(object->importedImages()[0].name, "logo");
    EXPECT_EQ(object->importedImages()[0].path, "logo.png");
    const auto list = parsed(R"(/*{"IMPORTED": [{"NAME": "grain", "PATH": "pics/grain.jpg"}]}*/)");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->importedImages().size(), 1);
    EXPECT_EQ(list->importedImages()[0].name, "grain");
    EXPECT_EQ(list->importedImages()[0].path, "pics/grain.jpg");

    // A path may not climb, even by way of a subfolder, start at the root, have an empty part or
    // begin with a dot. JSON turns the doubled backslash into one. A name such as 1logo cannot be
    // a GLSL identifier.
    const QByteArray refused[] = {
        R"({"logo": {"PATH": "../secret.png"}})",
        R"({"logo": {"PATH": "pics/../../secret.png"}})",
        R"({"logo": {"PATH": "/etc/passwd"}})",
        R"({"logo": {"PATH": "pics//logo.png"}})",
        R"({"logo": {"PATH": ".hidden.png"}})",
        R"({"logo": {"PATH": "pics\\..\\logo.png"}})",
        R"({"logo": {"PATH": ""}})",
        R"({"logo": {}})",
        R"({"logo": {"PATH": ["a.png", "b.png"]}})",
        R"({"1logo": {"PATH": "logo.png"}})",
        R"([{"PATH": "logo.png"}])",
    };
    for (const QByteArray& imported : refused) {
        SCOPED_TRACE(imported.toStdString());
        QString error;
        EXPECT_FALSE(parsed("/*{\"IMPORTED\": " + imported + "}*/", &error));
        // The shared phrase shows that the picture check refused the header, not the JSON reader.
        EXPECT_TRUE(error.contains("imported picture")) << error.toStdString();
    }
}
