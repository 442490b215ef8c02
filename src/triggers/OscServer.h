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
// thread neither delays nor loses a burst: each datagram is parsed there and handed to the
// owner's handler on that thread, in order. What goes on to the main thread, and how much of a
// flood, is the owner's to decide (triggers/PendingTriggers).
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
    // Called on the receive thread once per datagram that parses. Set before the first start.
    void setOnMessageReceived(MessageHandler handler) { onReceived_ = std::move(handler); }

    // Listens on the port of every address; the state tells the outcome. The port is never
    // shared with other sockets or processes. Callers stop first.
    void start(quint16 port);
    // Ends the listener at once: the port is free, the state is stopped and, once this returns,
    // the handler is not called again.
    void stop();

Q_SIGNALS:
    void stateChanged(const OscServer::State& state);

private:
    void setState(const State& state);
    void receive(std::span<const std::uint8_t> datagram, double arrivalTime);

    State state_;
    MessageHandler onReceived_;
    std::unique_ptr<UdpReceiver> receiver_;
};
