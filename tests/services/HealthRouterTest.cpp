/*
 * Sends requests as text through the router without a socket and checks the answers and what
 * reached the fake control. The fixture's get() parses the text and tries the route for the
 * server's thread first, then the one for the main thread when the first gives no answer. The
 * fake's counters and lists show whether a refused request still did something. One test calls the
 * first step alone, to pin down which routes it leaves to the main thread.
 */
#include "services/HealthRouter.h"

#include "FakeRemoteControl.h"
#include "services/HttpRequestReader.h"
#include "services/RemoteAccessToken.h"
#include "support/LogCapture.h"
#include "support/TemporaryDefaults.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

class HealthRouterTest : public ::testing::Test {
protected:
    // The order of these members matters: the token is built on the store, and the router on the
    // control and the token, so each must be declared after what it uses.
    TemporaryDefaults defaults;
    RemoteAccessToken token{defaults.store};
    FakeRemoteControl control;
    HealthRouter router{control, token};

    // The answer to a GET of the target, with "TOKEN" in it replaced by the access token, as
    // the server gives it: on its own thread, or on the main thread when that is needed.
    HttpResponse get(QByteArray target, const QByteArray& headers = {}) {
        // A target without "TOKEN" goes out unchanged, which is how the tests send a missing or
        // wrong token.
        target.replace("TOKEN", token.value());
        // Each header passed in must end with its own "\r\n", since only the blank line that
        // closes the head is added here.
        const HttpRequest request =
            HttpRequestReader::parse("GET " + target + " HTTP/1.1\r\n" + headers + "\r\n");
        // An empty optional means "ask the main thread", not "refused": a refusal is an answer too
        // and is returned here.
        if (const std::optional<HttpResponse> answer = router.routeOffMainThread(request))
            return *answer;
        return router.routeOnMainThread(request);
    }
};

namespace {

struct RouteCase {
    QByteArray target;
    int status;
    QByteArray body;
};

} // namespace

TEST_F(HealthRouterTest, AnswersEveryRouteAsDocumented) {
    // The second name is Say "hi"\now, with a real backslash. It checks that quotes and
    // backslashes are escaped in the JSON of the arm route.
    control.songs = {{7, QStringLiteral("Intro")}, {60, QStringLiteral("Say \"hi\"\\now")}};
    // The rows run in order on one control, so mute and live each answer true after their single
    // toggle. 9223372036854775808 is one more than a qint64 can hold and must be refused, not
    // wrapped. "/elsewhere" carries no token and still gets 404, as it lies outside "/api/".
    const std::vector<RouteCase> cases = {
        {"/?token=TOKEN", 200, "<html>dashboard</html>"},
        {"/index.html?token=TOKEN", 200, "<html>dashboard</html>"},
        {"/api/health?x=1&token=TOKEN", 200, R"({"songCount":0})"},
        {"/api/trigger/+7?token=TOKEN", 200, R"({"ok":true,"triggered":7})"},
        {"/api/trigger/007?token=TOKEN", 200, R"({"ok":true,"triggered":7})"},
        {"/api/trigger/-3?token=TOKEN", 200, R"({"ok":true,"triggered":-3})"},
        {"/api/trigger/?token=TOKEN", 400, R"({"error":"invalid note"})"},
        {"/api/trigger/7/?token=TOKEN", 400, R"({"error":"invalid note"})"},
        {"/api/trigger/1e2?token=TOKEN", 400, R"({"error":"invalid note"})"},
        {"/api/trigger/9223372036854775808?token=TOKEN", 400, R"({"error":"invalid note"})"},
        {"/api/arm/60?token=TOKEN", 200, R"({"ok":true,"armed":60,"name":"Say \"hi\"\\now"})"},
        {"/api/arm/61?token=TOKEN", 404, R"({"error":"no song on note 61"})"},
        {"/api/arm/x?token=TOKEN", 400, R"({"error":"invalid note"})"},
        {"/api/stop?token=TOKEN", 200, R"({"ok":true})"},
        {"/api/mute?token=TOKEN", 200, R"({"ok":true,"isMuted":true})"},
        {"/api/live?token=TOKEN", 200, R"({"ok":true,"isLive":true})"},
        {"/api/stop/?token=TOKEN", 404, "Not Found"},
        {"/API/STOP?token=TOKEN", 404, "Not Found"},
        {"/elsewhere", 404, "Not Found"},
    };
    for (const RouteCase& c : cases) {
        const HttpResponse response = get(c.target);
        EXPECT_EQ(response.status, c.status) << c.target.constData();
        EXPECT_EQ(response.body, c.body) << c.target.constData();
    }
    // Only the three readable notes arrive, "+7" and "007" both as 7. Note 61 has no song, so the
    // fake returns before it records it.
    EXPECT_EQ(control.triggered, (QList<qint64>{7, 7, -3}));
    EXPECT_EQ(control.armed, QList<qint64>{60});
    EXPECT_EQ(control.stops, 1);
}

TEST_F(HealthRouterTest, WithoutTheTokenNothingButTheLockedPageIsServed) {
    // The cases are no token, an empty one, a wrong one, an unknown route and the right token
    // under a wrong name. The unknown route gets 403 rather than 404, so without the token nobody
    // learns which routes exist under "/api/".
    for (const QByteArray& target : {QByteArray("/api/health"), QByteArray("/api/trigger/7?token="),
                                     QByteArray("/api/stop?token=0123"), QByteArray("/api/nowhere"),
                                     QByteArray("/api/live?tok=TOKEN")}) {
        const HttpResponse response = get(target);
        EXPECT_EQ(response.status, 403) << target.constData();
        EXPECT_EQ(response.body, R"({"error":"forbidden"})");
    }
    EXPECT_EQ(get("/").body, HealthRouter::lockedPage());
    EXPECT_EQ(get("/index.html?token=wrong").body, HealthRouter::lockedPage());
    EXPECT_TRUE(control.triggered.isEmpty());
    EXPECT_EQ(control.stops, 0);
    EXPECT_FALSE(control.isLive);
}

TEST_F(HealthRouterTest, ControlRoutesRefuseOtherSites) {
    // Every row carries the right token, so the headers alone decide. An Origin passes when it
    // matches the Host, and a request with none of these headers passes too.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"Sec-Fetch-Site: cross-site\r\n", 403},
        {"Sec-Fetch-Site: same-site\r\n", 403},
        {"Host: 10.0.0.5:8080\r\nOrigin: http://evil.example\r\n", 403},
        {"Host: 10.0.0.5:8080\r\nOrigin: http://10.0.0.5:8080\r\nSec-Fetch-Site: same-origin\r\n",
         200},
        {"Sec-Fetch-Site: none\r\n", 200},
        {"", 200},
    };
    for (const auto& [headers, status] : cases) {
        EXPECT_EQ(get("/api/stop?token=TOKEN", headers).status, status) << headers.constData();
    }
    // Three of the six rows are accepted; a higher count would mean that a refused request had
    // still stopped the playback.
    EXPECT_EQ(control.stops, 3);
}

// The server's thread answers all that needs nothing of the main thread; the rest, and the
// status once the show changed, the main thread answers.
TEST_F(HealthRouterTest, OnlyControlsAndAChangedStatusNeedTheMainThread) {
    // Takes the first step only, without the fallback of get(), so an empty result shows that the
    // route is left to the main thread.
    const auto offMainThread = [&](QByteArray target) {
        target.replace("TOKEN", token.value());
        return router.routeOffMainThread(HttpRequestReader::parse("GET " + target + " HTTP/1.1\r\n\r\n"));
    };
    for (const QByteArray& target :
         {QByteArray("/api/stop?token=TOKEN"), QByteArray("/api/trigger/7?token=TOKEN"),
          QByteArray("/api/arm/7?token=TOKEN"), QByteArray("/api/mute?token=TOKEN"),
          QByteArray("/api/live?token=TOKEN"), QByteArray("/api/elsewhere?token=TOKEN")})
        EXPECT_FALSE(offMainThread(target)) << target.constData();
    // "/api/stop" without a token is in this list because its refusal needs no control, while the
    // same route with the token has to wait.
    for (const QByteArray& target :
         {QByteArray("/api/health?token=TOKEN"), QByteArray("/?token=TOKEN"), QByteArray("/"),
          QByteArray("/api/stop"), QByteArray("/elsewhere")})
        EXPECT_TRUE(offMainThread(target)) << target.constData();
    // Handing a control route over must not already carry it out, or the main thread would do it a
    // second time.
    EXPECT_EQ(control.gatherings, 0);
    EXPECT_EQ(control.stops, 0);

    // With the flag set the fake gives neither status nor page. The get() below falls through to
    // the main thread, which gathers once and clears the flag, so the page is there again in the
    // last check.
    control.hasStatusChanged = true;
    EXPECT_FALSE(offMainThread("/api/health?token=TOKEN"));
    EXPECT_FALSE(offMainThread("/?token=TOKEN"));
    EXPECT_EQ(get("/api/health?token=TOKEN").body, R"({"songCount":0})");
    EXPECT_EQ(control.gatherings, 1);
    EXPECT_TRUE(offMainThread("/?token=TOKEN"));
}

TEST_F(HealthRouterTest, MissingManagersAnswerNotReady) {
    control.hasOutput = false;
    EXPECT_EQ(get("/api/mute?token=TOKEN").body, R"({"error":"not ready"})");
    EXPECT_EQ(get("/api/live?token=TOKEN").status, 503);
    // Note 7 is a readable number, but canArm() is false here, and that gives "invalid note"
    // instead of the 404 for a note without a song.
    EXPECT_EQ(get("/api/arm/7?token=TOKEN").body, R"({"error":"invalid note"})");
    // Triggering does not depend on the output in the fake, so it still succeeds.
    EXPECT_EQ(get("/api/trigger/7?token=TOKEN").status, 200);
}

TEST_F(HealthRouterTest, TheTokenIsNeverLogged) {
    // Debug lines must be on before the requests are made, or the token's absence from the log
    // would prove little.
    QLoggingCategory::setFilterRules(QStringLiteral("com.corvanel.app.network.debug=true"));
    LogCapture log;
    get("/api/trigger/x?token=TOKEN");
    get("/api/stop?token=TOKEN");
    // These two counts show that the requests were logged at all, which gives the zero below its
    // meaning.
    EXPECT_EQ(log.count(QStringLiteral("[HealthServer] GET /api/stop")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Invalid note string: 'x'")), 1);
    EXPECT_EQ(log.count(QString::fromLatin1(token.value())), 0);
}
