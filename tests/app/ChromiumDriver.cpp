/*
 * Runs chromedriver as a child process and steers a headless Chromium by sending it JSON over
 * HTTP. Starting goes in fixed steps: find both programs, launch the driver on a free port, poll
 * until it is ready, then open a session. The session's ID is part of the path of each later page
 * command. All requests go through one function that waits for the reply while the event loop
 * runs.
 */
#include "ChromiumDriver.h"

#include "services/TcpTestPorts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString chromiumProgram = QStringLiteral("chromium");
const QString driverProgram = QStringLiteral("chromedriver");
constexpr int browserTimeoutMilliseconds = 60000;

} // namespace

std::unique_ptr<ChromiumDriver> ChromiumDriver::start(QString& whyNot) {
    for (const QString& program : {chromiumProgram, driverProgram}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            whyNot =
                program + QStringLiteral(" is not installed (Debian: chromium chromium-driver)");
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // also runs the destructor, which stops the driver process.
    std::unique_ptr<ChromiumDriver> browser(new ChromiumDriver);
    browser->network_.setProxy(QNetworkProxy::NoProxy);
    browser->port_ = freeTcpPort();
    browser->driver_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser->driver_.start(QStandardPaths::findExecutable(driverProgram),
                           {QStringLiteral("--port=%1").arg(browser->port_)});
    if (!browser->driver_.waitForStarted()) {
        whyNot = QStringLiteral("chromedriver did not start: ") + browser->driver_.errorString();
        return nullptr;
    }
    // A started process may not be listening yet. Until it is, the reply holds no JSON, "ready"
    // reads as false and the poll goes on.
    const bool isReady = QTest::qWaitFor(
        [&] {
            return browser->command("GET", QStringLiteral("/status"))[QStringLiteral("ready")]
                .toBool();
        },
        browserTimeoutMilliseconds);
    if (!isReady) {
        whyNot = QStringLiteral("chromedriver did not become ready");
        return nullptr;
    }
    if (!browser->startSession(whyNot))
        return nullptr;
    return browser;
}

bool ChromiumDriver::startSession(QString& whyNot) {
    // Root may not use Chromium's sandbox; the profile is thrown away with the test.
    const QJsonArray arguments = {
        QStringLiteral("--headless=new"),
        QStringLiteral("--no-sandbox"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-dev-shm-usage"),
        QStringLiteral("--no-proxy-server"),
        // Tall enough for the whole dashboard: nothing lies under its fixed bottom bar.
        QStringLiteral("--window-size=480,2400"),
        QStringLiteral("--user-data-dir=") + profile_.path(),
    };
    const QJsonObject options = {
        {QStringLiteral("binary"), QStandardPaths::findExecutable(chromiumProgram)},
        {QStringLiteral("args"), arguments},
    };
    const QJsonObject capabilities = {
        {QStringLiteral("alwaysMatch"),
         QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                     {QStringLiteral("goog:chromeOptions"), options}}}};
    const QJsonValue session = command("POST", QStringLiteral("/session"),
                                       {{QStringLiteral("capabilities"), capabilities}});
    // When the driver refuses, the value is an error object with a "message" and no "sessionId",
    // so the ID stays empty.
    session_ = session[QStringLiteral("sessionId")].toString();
    if (session_.isEmpty())
        whyNot = QStringLiteral("chromium did not start: ") +
                 session[QStringLiteral("message")].toString();
    return !session_.isEmpty();
}

ChromiumDriver::~ChromiumDriver() {
    // The session is ended first, while the driver is still there to close the browser. The
    // profile folder goes last, when the members are destroyed after this body.
    if (!session_.isEmpty())
        command("DELETE", QStringLiteral("/session/") + session_);
    driver_.terminate();
    driver_.waitForFinished();
}

void ChromiumDriver::open(const QString& url) {
    command("POST", QStringLiteral("/session/%1/url").arg(session_),
            {{QStringLiteral("url"), url}});
}

QJsonValue ChromiumDriver::run(const QString& script) {
    return command("POST", QStringLiteral("/session/%1/execute/sync").arg(session_),
                   {{QStringLiteral("script"), script}, {QStringLiteral("args"), QJsonArray()}});
}

// WebDriver appends its callback to the script's arguments. None are passed here, so `done` is the
// only one, and the script must call it for the command to complete.
QJsonValue ChromiumDriver::runAsync(const QString& script) {
    return command("POST", QStringLiteral("/session/%1/execute/async").arg(session_),
                   {{QStringLiteral("script"),
                     QStringLiteral("const done = arguments[arguments.length - 1];\n") + script},
                    {QStringLiteral("args"), QJsonArray()}});
}

// The selector is pasted between single quotes, so attribute values in it need double quotes, as
// in [name="x"].
bool ChromiumDriver::click(const QString& selector) {
    return run(QStringLiteral("const e = document.querySelector('%1');"
                              "if (!e) return false; e.click(); return true;")
                   .arg(selector))
        .toBool();
}

QJsonValue ChromiumDriver::command(const QByteArray& verb, const QString& path,
                                   const QJsonObject& body) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Only POST carries the body; GET and DELETE are sent without one.
    const QByteArray bytes = verb == "POST" ? QJsonDocument(body).toJson() : QByteArray();
    std::unique_ptr<QNetworkReply> reply(network_.sendCustomRequest(request, verb, bytes));
    // After 60 s the request is dropped and the caller gets a value that reads as false or as an
    // empty string.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, browserTimeoutMilliseconds))
        return {};
    return QJsonDocument::fromJson(reply->readAll())[QStringLiteral("value")];
}
