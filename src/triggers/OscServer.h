#pragma once

#include "triggers/OscMessage.h"

#include <QObject>
#include <QThread>

#include <functional>

class OscListener;

// Receives Open Sound Control messages over UDP on one port and hands each message's address
// and arguments to its owner on the main thread. It never answers and knows nothing of what the
// addresses mean. The server object lives on the main thread; receiving and parsing happen on
// its own thread, "com.corvanel.osc".
class OscServer : public QObject {
    Q_OBJECT

public:
    // What the listener is doing: listening on the port that was asked for, failed with a
    // reason shown as it is, or stopped.
    struct State {
        enum class Kind { listening, error, stopped };
        Kind kind = Kind::stopped;
        quint16 port = 0;
        QString errorText;

        static State listening(quint16 port) { return {Kind::listening, port, {}}; }
        static State error(QString text) { return {Kind::error, 0, std::move(text)}; }
        static State stopped() { return {}; }
        bool operator==(const State&) const = default;
    };
    using MessageHandler =
        std::function<void(const QString& address, const std::vector<OscArgument>& arguments)>;

    explicit OscServer(QObject* parent = nullptr);
    ~OscServer() override;

    State state() const { return state_; }
    // Called on the main thread once per datagram that parses.
    void setOnMessage(MessageHandler handler) { onMessage_ = std::move(handler); }

    // Starts a listener; the outcome arrives later through the state. Callers stop first.
    void start(quint16 port);
    // Ends the listener at once: the state is stopped and nothing more arrives from it.
    void stop();

Q_SIGNALS:
    void stateChanged(const OscServer::State& state);

private:
    void setState(const State& state);
    bool isCurrent(quint64 listenerId) const { return hasListener_ && listenerId == listenerId_; }

    State state_;
    MessageHandler onMessage_;
    QThread queue_;
    OscListener* listener_; // lives on queue_
    quint64 listenerId_ = 0;
    bool hasListener_ = false;
};
