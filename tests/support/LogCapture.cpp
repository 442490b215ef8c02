/*
 * Qt's message handler is a plain function with no object attached, so it reaches the capture
 * through one file-wide pointer, which allows one living capture at a time.
 */
#include "support/LogCapture.h"

namespace {
LogCapture* active = nullptr;
}

LogCapture::LogCapture() {
    active = this;
    previous_ = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    // The old handler returns before the pointer is cleared, so later messages go to it.
    qInstallMessageHandler(previous_);
    active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!active)
        return;
    std::lock_guard lock(active->mutex_);
    active->lines_.push_back(
        {QString::fromLatin1(context.category ? context.category : ""), type, message});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

QStringList LogCapture::messages(const QString& category) const {
    QStringList result;
    // lines() gives a copy, so logging threads are not held up while it is searched.
    for (const Line& line : lines())
        if (line.category == category)
            result << line.message;
    return result;
}

int LogCapture::count(const QString& text) const {
    int n = 0;
    for (const Line& line : lines())
        n += line.message.contains(text) ? 1 : 0;
    return n;
}
