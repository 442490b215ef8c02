/*
 * Checks the JSON writer from two sides: the exact bytes for a small object, then a round trip
 * through Qt's own parser for awkward strings and numbers.
 */
#include "platform/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(JsonTextTest, WritesIndentedTextWithSortedKeys) {
    // The keys go in as b, a, c and must come out sorted at both levels. The empty object and
    // array stay on one line.
    const QJsonObject object{{"b", QJsonArray{1, 2.5, true, QJsonValue::Null}},
                             {"a", QJsonObject{{"z", "x"}, {"e", QJsonObject{}}}},
                             {"c", QJsonArray{}}};
    EXPECT_EQ(indentedJson(object), QByteArray("{\n"
                                               "  \"a\": {\n"
                                               "    \"e\": {},\n"
                                               "    \"z\": \"x\"\n"
                                               "  },\n"
                                               "  \"b\": [\n"
                                               "    1,\n"
                                               "    2.5,\n"
                                               "    true,\n"
                                               "    null\n"
                                               "  ],\n"
                                               "  \"c\": []\n"
                                               "}\n"));
}

TEST(JsonTextTest, ReadsBackAsTheSameValues) {
    // Some numbers need many digits to survive: double(0.1f) is not 0.1 but about 0.10000000149.
    const QJsonObject object{
        {"text", QStringLiteral("quote \" backslash \\ tab \t newline \n bell \a é ✓ 🎛")},
        {"\"odd key\"\n", 1},
        {"numbers", QJsonArray{0, -7, 0.1, 1.0 / 3.0, 1e300, -2.5e-12, 9007199254740993.0,
                               123456789012.0, double(0.1f)}},
    };
    const QByteArray text = indentedJson(object);
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson(text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    EXPECT_EQ(read.object(), object);
    EXPECT_TRUE(text.contains("\"\\\"odd key\\\"\\n\": 1")) << text.constData();
    EXPECT_TRUE(text.contains("\\u0007")) << text.constData();
    EXPECT_TRUE(text.contains("    0.1,\n")) << text.constData();
    // A large whole number is written out in full, without an exponent.
    EXPECT_TRUE(text.contains("    123456789012,\n")) << text.constData();
}

} // namespace
