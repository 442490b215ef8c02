/*
 * Runs the whole program inside the test process and drives its dashboard from a real browser.
 * SetUp() starts the browser, then the show with its server enabled, and last takes the access
 * token from the dashboard's URL, which exists once the server listens. The tests then act on the
 * page and look at the model, or the other way round, with waits between because page and program
 * run independently.
 */
#include "ChromiumDriver.h"
#include "ShowWithClip.h"
#include "app/MenuCommands.h"
#include "app/PlaybackCommands.h"
#include "output-ui/OutputWindowManager.h"
#include "output/SyphonOutputManager.h"
#include "services/HealthServer.h"
#include "services/TcpTestPorts.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

constexpr int pageTimeoutMilliseconds = 20000;

} // namespace

// The whole program with its remote-control server on a free port, and a browser beside it.
class RemoteDashboardBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString whyNot;
        // The browser comes first, so a machine without one skips before the show is built. A skip
        // in SetUp() also keeps the test body from running, which would otherwise use a null show.
        browser = ChromiumDriver::start(whyNot);
        if (!browser)
            GTEST_SKIP() << "No browser to open the dashboard: " << whyNot.toStdString();
        show = std::make_unique<ShowWithClip>([this](UserDefaults& store) {
            store.setBool(QStringLiteral("healthServerEnabled"), true);
            store.setInteger(QStringLiteral("healthServerPort"), port);
        });
        // The server starts listening some time after the show is built. Waiting for this exact
        // port also makes sure the URL read next is the one in use.
        ASSERT_TRUE(waitUntil([&] {
            return show->app.healthServer().state() == HealthServer::State::listening(port);
        }));
        token = QUrlQuery(QUrl(show->app.healthServer().dashboardUrl()))
                    .queryItemValue(QStringLiteral("token"));
    }

    // The query argument is everything after the slash, so callers also pass a path in it, such as
    // "api/trigger/60?token=…".
    QString address(const QString& host, const QString& query = {}) const {
        return QStringLiteral("http://%1:%2/%3").arg(host).arg(port).arg(query);
    }
    // The selector is pasted into a single-quoted script string, so it must not contain a single
    // quote. A missing element gives null and hence an empty string, which lets a wait keep
    // polling until the element appears.
    QString text(const QString& selector) {
        return browser
            ->run(QStringLiteral("const e = document.querySelector('%1');"
                                 "return e ? e.textContent : null;")
                      .arg(selector))
            .toString();
    }
    bool isPlaying() { return show->model().state().isPlaying(); }

    // Chosen when the fixture is constructed, before SetUp() writes it to the settings. Members
    // are destroyed in reverse order, so the show goes before the browser.
    const quint16 port = freeTcpPort();
    std::unique_ptr<ChromiumDriver> browser;
    std::unique_ptr<ShowWithClip> show;
    QString token;
};

TEST_F(RemoteDashboardBrowserTest, TheDashboardShowsTheShowAndItsButtonsReachTheProgram) {
    browser->open(address(QStringLiteral("127.0.0.1"), QStringLiteral("?token=") + token));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return text(QStringLiteral("#conn-text")) == QStringLiteral("Connected"); },
        pageTimeoutMilliseconds));
    EXPECT_EQ(text(QStringLiteral("#playing-val")), QStringLiteral("Idle"));
    // The two literals join into the selector "#song-list .name". Comparing the whole array also
    // proves that the list has no second song.
    EXPECT_EQ(browser->run(QStringLiteral("return [...document.querySelectorAll('#song-list "
                                          ".name')].map(e => e.textContent);")),
              QJsonArray{show->song.name});

    // The song's button plays it in the program.
    ASSERT_TRUE(browser->click(QStringLiteral("#song-list .play")));
    ASSERT_TRUE(waitUntil([&] { return isPlaying(); }, pageTimeoutMilliseconds));
    EXPECT_EQ(show->model().state().currentSong()->id, show->song.id);
    const QString playing = show->model().state().currentSong()->displayName();
    // The result is dropped on purpose: on a timeout the comparison below fails and prints both
    // texts.
    waitUntil([&] { return text(QStringLiteral("#playing-val")) == playing; },
              pageTimeoutMilliseconds);
    EXPECT_EQ(text(QStringLiteral("#playing-val")), playing);

    // Stopping takes a second tap.
    ASSERT_TRUE(browser->click(QStringLiteral("#stop-btn")));
    EXPECT_EQ(text(QStringLiteral("#stop-btn")), QStringLiteral("Tap again to Stop"));
    // Nothing signals that a stop did not happen, so a fixed pause gives a wrongly sent one time
    // to arrive before playback is checked.
    QTest::qWait(300);
    EXPECT_TRUE(isPlaying());
    ASSERT_TRUE(browser->click(QStringLiteral("#stop-btn")));
    EXPECT_TRUE(waitUntil([&] { return !isPlaying(); }, pageTimeoutMilliseconds));
}

TEST_F(RemoteDashboardBrowserTest, APageWithoutTheTokenOrOfAnotherSiteCannotTrigger) {
    browser->open(address(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(text(QStringLiteral("body")).contains(QStringLiteral("Scan the QR code")));
    // The script reports the HTTP status, or 0 if the request itself fails, so 403 proves that the
    // server answered and refused.
    EXPECT_EQ(browser->runAsync(QStringLiteral("fetch('/api/trigger/%1')"
                                               ".then(r => done(r.status), () => done(0));")
                                    .arg(ShowWithClip::clipNote)),
              403);

    // The same server under the name "localhost" is another site than 127.0.0.1: its page asks,
    // with the token, and is answered but not obeyed.
    browser->open(address(QStringLiteral("localhost")));
    // With no-cors the browser sends the request to the other site but hides the reply from the
    // page. The script can tell only that an answer came, so whether the trigger was obeyed has to
    // be read from the model.
    const QString crossSite =
        QStringLiteral("fetch('%1', {mode: 'no-cors'})"
                       ".then(() => done('answered'), () => done('failed'));")
            .arg(address(
                QStringLiteral("127.0.0.1"),
                QStringLiteral("api/trigger/%1?token=%2").arg(ShowWithClip::clipNote).arg(token)));
    EXPECT_EQ(browser->runAsync(crossSite), QStringLiteral("answered"));
    QTest::qWait(300);
    EXPECT_FALSE(isPlaying());
    EXPECT_FALSE(show->model().state().currentSong());

    // The very same request from the dashboard's own site is obeyed.
    browser->open(address(QStringLiteral("127.0.0.1"), QStringLiteral("?token=") + token));
    // The script is unchanged, token included, so the page's origin is what makes the difference.
    EXPECT_EQ(browser->runAsync(crossSite), QStringLiteral("answered"));
    EXPECT_TRUE(waitUntil([&] { return isPlaying(); }, pageTimeoutMilliseconds));
}

// With sharing on and the picture going to the share alone, the page says so in this platform's
// words, and the status document keeps the field names remote clients read.
TEST_F(RemoteDashboardBrowserTest, ThePageSaysSharingAndTheStatusKeepsItsFieldNames) {
    show->app.syphonManager().setIsEnabled(true);
    // Sharing without a picture on a screen is tried only with fewer than two screens. The
    // resulting mode is read back from the window manager, and the checks below adapt to it.
    if (QGuiApplication::screens().size() < 2)
        show->app.commands().playback().toggleOutput()->trigger();
    const bool isSharedOnly = show->app.windowManager().isSyphonOnly();
    browser->open(address(QStringLiteral("127.0.0.1"), QStringLiteral("?token=") + token));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return text(QStringLiteral("#conn-text")) == QStringLiteral("Connected"); },
        pageTimeoutMilliseconds));
    // innerText holds the text as rendered, so element ids such as "syphon-val" do not count as
    // words on the page.
    const QString page = browser->run(QStringLiteral("return document.body.innerText;")).toString();
    EXPECT_FALSE(page.contains(QLatin1String("syphon"), Qt::CaseInsensitive)) << page.toStdString();
    EXPECT_EQ(text(QStringLiteral("#syphon-val")), QStringLiteral("No clients"));
    if (isSharedOnly) {
        EXPECT_EQ(text(QStringLiteral("#output-val")), QStringLiteral("SHARED"));
    }

    // A failed request ends as null and so as an empty object, on which the field checks below
    // fail.
    const QJsonObject status =
        browser
            ->runAsync(QStringLiteral("fetch('/api/health?token=%1').then(r => r.json())"
                                      ".then(done, () => done(null));")
                           .arg(token))
            .toObject();
    EXPECT_EQ(status.value(QStringLiteral("syphonEnabled")), QJsonValue(true));
    EXPECT_EQ(status.value(QStringLiteral("isSyphonOnly")), QJsonValue(isSharedOnly));
    // Only the values are searched, since the field names keep the word. toString() is empty for a
    // value that is not a string, so numbers, booleans and nested objects pass unread.
    for (auto field = status.constBegin(); field != status.constEnd(); ++field)
        EXPECT_FALSE(field->toString().contains(QLatin1String("syphon"), Qt::CaseInsensitive))
            << field.key().toStdString();
}
