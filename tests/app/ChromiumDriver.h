#pragma once

#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A headless Chromium, driven through chromedriver's WebDriver protocol on 127.0.0.1: it opens
// addresses, runs scripts in the page and clicks elements. While it waits for the browser the
// event loop keeps running, so a server in the test's own thread can answer the page.
class ChromiumDriver {
public:
    // Null, with the reason in `whyNot`, when the browser or its driver is missing or fails to
    // start.
    static std::unique_ptr<ChromiumDriver> start(QString& whyNot);
    ~ChromiumDriver();

    void open(const QString& url);
    // Runs the body of a function in the page and gives what it returns.
    QJsonValue run(const QString& script);
    // Runs the body of a function that hands its result to `done` (for promises).
    QJsonValue runAsync(const QString& script);
    // Clicks the first element that the CSS selector finds, as the page sees a tap; false when
    // there is none.
    bool click(const QString& selector);

private:
    ChromiumDriver() = default;
    bool startSession(QString& whyNot);
    // One WebDriver command: its "value", or an undefined value when it failed.
    QJsonValue command(const QByteArray& verb, const QString& path, const QJsonObject& body = {});

    QTemporaryDir profile_;
    QProcess driver_;
    QNetworkAccessManager network_;
    quint16 port_ = 0;
    QString session_;
};
