#pragma once

#include "platform/ListenerState.h"
#include "triggers/OscMessage.h"

#include <QObject>

#include <functional>
#include <memory>
#include <span>

class UdpReceiver;

// Receives Open Sound Control messages over UDP on one port and hands each message's address
// and arguments to its owner. It never answers and knows nothing of what the addresses mean.
// The socket is read on a receive thread of its own (platform/UdpReceiver), so a busy main
// thread neither delays nor loses a burst: each datagram is parsed there, offered to the early
// handler on that thread (the fast path), then handed to the main thread's handler, in order.
class OscServer : public QObject {
    Q_OBJECT

public:
    using State = ListenerState;
    // Given the message and the host-clock time at which its datagram was read.
    using MessageHandler = std::function<void(
        const QString& address, const std::vector<OscArgument>& arguments, double arrivalTime)>;

    explicit OscServer(QObject* parent = nullptr);
    ~OscServer() override;

    State state() const { return state_; }
    // Called on the main thread once per datagram that parses.
    void setOnMessage(MessageHandler handler) { onMessage_ = std::move(handler); }
    // Called on the receive thread for each such message before it goes to the main thread.
    // Set before the first start.
    void setOnMessageReceived(MessageHandler handler) { onReceived_ = std::move(handler); }

    // Listens on the port of every address; the state tells the outcome. The port is never
    // shared with other sockets or processes. Callers stop first.
    void start(quint16 port);
    // Ends the listener at once: the port is free, the state is stopped and nothing more
    // arrives from it, not even what was read before.
    void stop();

Q_SIGNALS:
    void stateChanged(const OscServer::State& state);

private:
    void setState(const State& state);
    void receive(std::span<const std::uint8_t> datagram, double arrivalTime, quint64 listener);

    State state_;
    MessageHandler onMessage_;
    MessageHandler onReceived_;
    std::unique_ptr<UdpReceiver> receiver_;
    // Counts the listeners; a message read by an earlier one is not handed on.
    quint64 listenerNumber_ = 0;
};
