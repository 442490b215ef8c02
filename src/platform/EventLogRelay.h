#pragma once

#include <QList>
#include <QString>

#include <functional>

// Hands lines meant for the performer's event log to the event log, once a component has been
// connected to it. Lines written before that (for example while the component loads at
// start-up, before the wiring) wait, in order, and are handed over when the event log is
// connected.
class EventLogRelay {
public:
    using Sink = std::function<void(const QString& message, bool isError)>;

    void connect(Sink sink);
    void write(const QString& message, bool isError);

private:
    struct Line {
        QString message;
        bool isError;
    };

    Sink sink_;
    QList<Line> waiting_;
};
