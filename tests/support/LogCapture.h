#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <mutex>
#include <vector>

// Records every log message while it lives (from any thread), for tests that check log lines.
class LogCapture {
public:
    struct Line {
        QString category;
        QtMsgType type;
        QString message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // The messages logged in the category, in order.
    QStringList messages(const QString& category) const;
    // How many messages contain the text.
    int count(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    QtMessageHandler previous_ = nullptr;
};
