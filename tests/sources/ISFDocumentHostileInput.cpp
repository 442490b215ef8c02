/*
 * Feeds broken and oversized headers to the document parser and runaway formulas to the size
 * evaluator. Both must answer with an empty result; the parser must also fill its error text,
 * which the cases match by a fragment. The tables hold no well-formed input, so a value that comes
 * back is a failure.
 */
#include "sources/ISFDocument.h"
#include "sources/ISFSizeExpression.h"

#include <gtest/gtest.h>

// Files from anywhere: each gives a clear error, never a crash or a document made of parts.
TEST(ISFDocumentHostileInput, MalformedHeadersGiveAnErrorAndNoDocument) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* errorPart;
    };
    // Some sizes are far past what a real header needs: 100,000 nested brackets would overflow the
    // stack of a parser that recurses freely, and 40 repeats plus the last entry make 41 passes or
    // pictures.
    const Case cases[] = {
        {"no header", "void main() {}", "does not open with an ISF header"},
        {"code before the header", "int x; /*{}*/", "does not open with an ISF header"},
        {"an unclosed comment", "/*{\"INPUTS\": []}", "does not open with an ISF header"},
        {"not JSON", "/*{INPUTS: ]*/", "not JSON"},
        {"an array", "/*[1, 2]*/", "not a JSON object"},
        {"deep nesting", "/*{\"a\": " + QByteArray(100000, '[') + "*/", "not JSON"},
        {"a 5 MB header", "/*{\"DESCRIPTION\": \"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}*/",
         "larger than"},
        {"INPUTS not a list", R"(/*{"INPUTS": {"NAME": "a"}}*/)", "INPUTS must be a list"},
        {"an input that is no object", R"(/*{"INPUTS": [3]}*/)", "INPUTS must be a list"},
        {"an input name that is code", R"(/*{"INPUTS": [{"NAME": "a; } void f() {"}]}*/)", "NAME"},
        {"an input without name", R"(/*{"INPUTS": [{"TYPE": "float"}]}*/)", "NAME"},
        {"a target that is code", R"(/*{"PASSES": [{"TARGET": "../x"}]}*/)", "TARGET"},
        {"too many passes", "/*{\"PASSES\": [" + QByteArray("{},").repeated(40) + "{}]}*/",
         "more than"},
        {"categories of numbers", R"(/*{"CATEGORIES": [1]}*/)", "CATEGORIES"},
        {"a description that is a list", R"(/*{"DESCRIPTION": ["a"]}*/)", "DESCRIPTION"},
        {"IMPORTED a number", R"(/*{"IMPORTED": 3}*/)", "IMPORTED must be a list"},
        {"too many imported pictures",
         "/*{\"IMPORTED\": [" + QByteArray(R"({"NAME": "a", "PATH": "a.png"},)").repeated(40) +
             R"({"NAME": "a", "PATH": "a.png"}]}*/)",
         "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(ISFDocument::parse(c.bytes, "Glow", &error));
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
    }
}

TEST(ISFDocumentHostileInput, RunawaySizeExpressionsGiveNoValue) {
    // The nested brackets and the minus signs test recursion depth. A number of 5000 digits is far
    // beyond a double's range of about 1.8e308. A lone $ names no variable, and the empty text has
    // no operand.
    const QString cases[] = {
        QString(100000, u'(') + "1" + QString(100000, u')'),
        QString(100000, u'-') + "1",
        "max(" + QString(5000, u'1') + ")",
        "$",
        "",
    };
    for (const QString& expression : cases)
        EXPECT_FALSE(ISFSizeExpression::evaluate(expression, {})) << expression.size();
}
