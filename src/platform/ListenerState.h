#pragma once

#include <QString>

// What a network listener is doing: listening on the port that was asked for, failed with a
// reason shown as it is, or stopped. The OSC server and the remote-control server both report it.
struct ListenerState {
    enum class Kind { listening, error, stopped };
    Kind kind = Kind::stopped;
    quint16 port = 0;
    QString errorText;

    static ListenerState listening(quint16 port) { return {Kind::listening, port, {}}; }
    static ListenerState error(QString text) { return {Kind::error, 0, std::move(text)}; }
    static ListenerState stopped() { return {}; }
    bool operator==(const ListenerState&) const = default;
};
