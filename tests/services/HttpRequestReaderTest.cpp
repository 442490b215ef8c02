/*
 * Feeds raw bytes to the HTTP request reader, whole or in pieces, and checks what it makes of odd,
 * split, oversized and malformed heads. The reader's `append` answers whether it is done with the
 * head, and `request` then holds the parsed result, or nothing when the head was too large.
 */
#include "services/HttpRequestReader.h"

#include <gtest/gtest.h>

namespace {

struct RequestLineCase {
    QByteArray head;
    QByteArray method;
    QByteArray path;
    QByteArray query;
};

HttpRequest readWhole(const QByteArray& bytes) {
    HttpRequestReader reader;
    EXPECT_TRUE(reader.append(bytes));
    // A missing request turns into an empty one, so the caller's comparisons fail instead of an
    // empty optional being read.
    return reader.request().value_or(HttpRequest{});
}

} // namespace

TEST(HttpRequestReaderHostileInput, ReadsTheRequestLineOfAnyHead) {
    const std::vector<RequestLineCase> cases = {
        {"GET /api/health HTTP/1.1\r\n\r\n", "GET", "/api/health", ""},
        {"GET /api/health?x=1&token=ab HTTP/1.1\r\n\r\n", "GET", "/api/health", "x=1&token=ab"},
        {"POST   /api/stop   HTTP/1.1  extra\r\nHost: a\r\n\r\n", "POST", "/api/stop", ""},
        {"HEAD\r\n\r\n", "HEAD", "/", ""},
        {"\r\n\r\n", "GET", "/", ""},
        {"     \r\n\r\n", "GET", "/", ""},
        {"GET /\xff\xfe HTTP/1.1\r\n\r\n", "GET", "/", ""},
        {"BREW /?? HTTP/1.1\r\n\r\n", "BREW", "/", "?"},
    };
    for (const RequestLineCase& c : cases) {
        const HttpRequest request = readWhole(c.head);
        EXPECT_EQ(request.method, c.method) << c.head.constData();
        EXPECT_EQ(request.path, c.path) << c.head.constData();
        EXPECT_EQ(request.query, c.query) << c.head.constData();
    }
}

TEST(HttpRequestReaderHostileInput, WaitsForTheEndOfTheHeadAcrossPieces) {
    HttpRequestReader reader;
    EXPECT_FALSE(reader.append("GE"));
    EXPECT_FALSE(reader.request());
    EXPECT_FALSE(reader.append("T /api/st"));
    EXPECT_FALSE(reader.append("op HTTP/1.1\r\nOrigin: http://x\r\n\r"));
    // This byte completes a blank line begun in the piece before, so the end must be found across
    // pieces. The second request behind it must not replace the first.
    EXPECT_TRUE(reader.append("\nGET /ignored HTTP/1.1\r\n\r\n"));
    const HttpRequest request = *reader.request();
    EXPECT_EQ(request.path, "/api/stop");
    EXPECT_EQ(request.header("origin"), "http://x");
}

TEST(HttpRequestReaderHostileInput, AHeadOverItsLimitGivesNoRequest) {
    const QByteArray start = "GET /api/mute?token=t HTTP/1.1\r\nX-Filler: ";
    // The 4 is the closing blank line: `fits` makes a head of exactly `largestHead` bytes, `fits +
    // 1` one byte more.
    const qsizetype fits = HttpRequestReader::largestHead - start.size() - 4;
    for (const qsizetype filler : {fits, fits + 1, qsizetype(1024 * 1024)}) {
        SCOPED_TRACE(filler);
        const QByteArray head = start + QByteArray(filler, 'a') + "\r\n\r\n";
        HttpRequestReader reader;
        EXPECT_FALSE(reader.append(head.first(4000)));
        EXPECT_TRUE(reader.append(head.sliced(4000)));
        EXPECT_EQ(reader.isTooLarge(), filler > fits);
        EXPECT_EQ(reader.request().has_value(), filler <= fits);
        // What comes after is not read.
        EXPECT_TRUE(reader.append("\r\n\r\n"));
        EXPECT_EQ(reader.request().has_value(), filler <= fits);
    }
}

TEST(HttpRequestReaderHostileInput, HeaderLinesWithoutANameAreSkipped) {
    const HttpRequest request = readWhole(
        "GET / HTTP/1.1\r\n: nameless\r\nno colon\r\nSEC-Fetch-Site:  cross-site \r\n\r\n");
    ASSERT_EQ(request.headers.size(), 1);
    EXPECT_EQ(request.header("sec-fetch-site"), "cross-site");
    EXPECT_EQ(request.queryValue("token"), "");
}
