#pragma once

#include "platform/EventLogSink.h"

#include <QString>
#include <QStringList>

#include <vector>

// An event log that keeps every line it is told, for the test to read.
class RecordedEventLog final : public EventLogSink {
public:
    struct Line {
        QString message;
        bool isError = false;
    };

    void appendLog(const QString& message, bool isError) override {
        lines.push_back({message, isError});
    }
    QStringList messages() const {
        QStringList texts;
        for (const Line& line : lines)
            texts << line.message;
        return texts;
    }

    std::vector<Line> lines;
};
